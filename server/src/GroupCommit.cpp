#include "GroupCommit.h"

namespace gwnet {

namespace {

// Set on a writer while its batch runs a handed-over work.
thread_local const GroupCommit* runningBatchOf = nullptr;

SqlError LostBatch() { return SqlError(SqlError::Kind::Retryable, "the batch's transaction was lost"); }

bool IsRetryable(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const SqlError& sqlError) {
    return sqlError.kind == SqlError::Kind::Retryable;
  } catch (...) {
    return false;
  }
}

}  // namespace

GroupCommit::GroupCommit(std::unique_ptr<SqlConnection> connection)
    : _connection(std::move(connection)), _reporter([this] { Report(); }), _thread([this] { Loop(); }) {}

GroupCommit::~GroupCommit() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _queued.notify_one();
  _thread.join();
  {
    std::lock_guard lock(_reportMutex);
    _reporterStopping = true;
  }
  _reportQueued.notify_one();
  _reporter.join();
}

void GroupCommit::Run(const Work& work) {
  Job job;
  job.waited = &work;
  std::unique_lock lock(_mutex);
  _queue.push_back(&job);
  if (_queue.size() == 1) {  // the writer sleeps only when the queue is empty
    _queued.notify_one();
  }
  job.wake.wait(lock, [&] { return job.finished; });  // each waiter is woken alone
  lock.unlock();
  if (job.error) {
    std::rethrow_exception(job.error);
  }
}

void GroupCommit::Hand(Work work, Done done) {
  auto job = std::make_unique<Job>();
  job->handed = std::move(work);
  job->done = std::move(done);
  {
    std::lock_guard lock(_mutex);
    if (!_stopping) {
      _queue.push_back(job.release());
      if (_queue.size() == 1) {
        _queued.notify_one();
      }
      return;
    }
  }
  job->done(std::make_exception_ptr(SqlError(SqlError::Kind::Other, "the store is closing")));
}

SqlConnection* GroupCommit::Current() const { return runningBatchOf == this ? _connection.get() : nullptr; }

void GroupCommit::Nested(const Work& work) {
  if (_lost) {
    throw LostBatch();
  }
  if (std::exception_ptr error = Savepoint(*_connection, work)) {
    std::rethrow_exception(error);
  }
}

void GroupCommit::Loop() {
  std::vector<Job*> batch;
  std::unique_lock lock(_mutex);
  for (;;) {
    // 1. the works of a lost batch first, then everything queued so far
    _queued.wait(lock, [this] { return _stopping || !_queue.empty() || !_retry.empty(); });
    if (_queue.empty() && _retry.empty()) {
      return;
    }
    batch.swap(_retry);
    batch.insert(batch.end(), _queue.begin(), _queue.end());
    _queue.clear();
    // 2. one transaction for the batch, away from the lock so that requests keep queueing
    lock.unlock();
    std::exception_ptr failure;
    bool retryable = false;
    RunBatch(batch, failure, retryable);
    // 3. the commit has ended: every work of the batch is done
    Finish(batch, failure, retryable);
    batch.clear();
    lock.lock();
  }
}

std::exception_ptr GroupCommit::Savepoint(SqlConnection& connection, const Work& work) {
  try {
    connection.Query("SAVEPOINT job");
  } catch (...) {
    _lost = true;
    return std::make_exception_ptr(LostBatch());
  }
  try {
    work(connection);
    connection.Query("RELEASE job");
    return nullptr;
  } catch (...) {
    std::exception_ptr error = std::current_exception();
    try {
      connection.Query("ROLLBACK TO job");
      connection.Query("RELEASE job");
    } catch (...) {
      _lost = true;  // the store ended the transaction itself
    }
    return error;
  }
}

void GroupCommit::RunBatch(const std::vector<Job*>& batch, std::exception_ptr& failure, bool& retryable) {
  SqlConnection& connection = *_connection;
  _lost = false;
  for (Job* job : batch) {
    job->error = nullptr;
  }
  // 1. the write lock
  try {
    connection.Begin(TxKind::Write);
  } catch (...) {
    failure = std::current_exception();
    retryable = IsRetryable(failure);
    connection.Rollback();
    return;
  }
  // 2. each work in its own savepoint: a refusal or a failure undoes that work alone; a
  //    handed-over work's transactions are savepoints inside its own
  for (Job* job : batch) {
    if (_lost) {
      break;
    }
    if (job->waited) {
      job->error = Savepoint(connection, *job->waited);
    } else {
      runningBatchOf = this;
      job->error = Savepoint(connection, job->handed);
      runningBatchOf = nullptr;
    }
  }
  // 3. one commit for all; when the transaction is gone, nothing of the batch was stored and
  //    its works are tried again
  if (_lost) {
    failure = std::make_exception_ptr(LostBatch());
  } else {
    try {
      connection.Commit();
      return;
    } catch (...) {
      failure = std::current_exception();
    }
  }
  retryable = IsRetryable(failure);
  connection.Rollback();
}

void GroupCommit::Finish(std::vector<Job*>& batch, std::exception_ptr failure, bool retryable) {
  // 1. the waiters: when the batch failed, a work's success was not stored, and when its
  //    transaction was lost, neither was anything the work saw
  std::vector<Job*> handed;
  {
    std::lock_guard lock(_mutex);
    for (Job* job : batch) {
      if (failure && (!job->error || _lost)) {
        job->error = failure;
      }
      if (!job->waited) {
        handed.push_back(job);
        continue;
      }
      job->finished = true;
      job->wake.notify_one();  // none can leave before the lock is released
    }
  }
  // 2. the handed-over works: again in the next batch, or to the reporter, woken once per batch
  std::lock_guard lock(_reportMutex);
  const bool reporterIdle = _reports.empty();
  for (Job* job : handed) {
    if (failure && retryable && ++job->attempts < kAttempts) {
      _retry.push_back(job);
    } else {
      _reports.push_back(job);
    }
  }
  if (reporterIdle && !_reports.empty()) {
    _reportQueued.notify_one();
  }
}

void GroupCommit::Report() {
  std::vector<Job*> reports;
  std::unique_lock lock(_reportMutex);
  for (;;) {
    _reportQueued.wait(lock, [this] { return _reporterStopping || !_reports.empty(); });
    if (_reports.empty()) {
      return;
    }
    reports.swap(_reports);
    lock.unlock();
    for (Job* job : reports) {
      std::unique_ptr<Job> owned(job);
      owned->done(owned->error);
    }
    reports.clear();
    lock.lock();
  }
}

}  // namespace gwnet
