#include "GroupCommit.h"

namespace gwnet {

GroupCommit::GroupCommit(std::unique_ptr<SqlConnection> connection)
    : _connection(std::move(connection)), _thread([this] { Loop(); }) {}

GroupCommit::~GroupCommit() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _queued.notify_one();
  _thread.join();
}

void GroupCommit::Run(const Work& work) {
  Job job{&work};
  std::unique_lock lock(_mutex);
  _queue.push_back(&job);
  if (_queue.size() == 1) {  // the writer sleeps only when the queue is empty
    _queued.notify_one();
  }
  job.finished.wait(lock, [&] { return job.done; });  // each waiter is woken alone
  lock.unlock();
  if (job.error) {
    std::rethrow_exception(job.error);
  }
}

void GroupCommit::Loop() {
  std::vector<Job*> batch;
  std::unique_lock lock(_mutex);
  for (;;) {
    // 1. everything queued so far is the next batch
    _queued.wait(lock, [this] { return _stopping || !_queue.empty(); });
    if (_queue.empty()) {
      return;
    }
    batch.swap(_queue);
    // 2. one transaction for the batch, away from the lock so that requests keep queueing
    lock.unlock();
    RunBatch(batch);
    // 3. the commit has ended: every waiter of the batch returns (none can leave before the
    //    lock is released, so each job outlives its notification)
    lock.lock();
    for (Job* job : batch) {
      job->done = true;
      job->finished.notify_one();
    }
    batch.clear();
  }
}

void GroupCommit::RunBatch(const std::vector<Job*>& batch) {
  SqlConnection& connection = *_connection;
  // 1. the write lock
  try {
    connection.Begin(TxKind::Write);
  } catch (...) {
    for (Job* job : batch) job->error = std::current_exception();
    connection.Rollback();
    return;
  }
  // 2. each work in its own savepoint: a refusal or a failure undoes that work alone
  bool transactionLost = false;
  for (Job* job : batch) {
    if (transactionLost) {
      break;
    }
    try {
      connection.Query("SAVEPOINT job");
    } catch (...) {
      transactionLost = true;
      break;
    }
    try {
      (*job->work)(connection);
      connection.Query("RELEASE job");
    } catch (...) {
      job->error = std::current_exception();
      try {
        connection.Query("ROLLBACK TO job");
        connection.Query("RELEASE job");
      } catch (...) {
        transactionLost = true;  // the store ended the transaction itself
      }
    }
  }
  // 3. one commit for all; when the transaction is gone, nothing of the batch was stored and
  //    the works that had succeeded are tried again by their requests
  std::exception_ptr failure;
  if (transactionLost) {
    failure = std::make_exception_ptr(SqlError(SqlError::Kind::Retryable, "the batch's transaction was lost"));
  } else {
    try {
      connection.Commit();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (failure) {
    connection.Rollback();
    for (Job* job : batch) {
      if (!job->error || transactionLost) job->error = failure;
    }
  }
}

}  // namespace gwnet
