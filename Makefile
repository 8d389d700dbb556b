# The two commands of the README. Both install missing Debian packages first.
BUILD      ?= build
TEST_BUILD ?= build-test
WEB_BUILD  ?= build-web
JOBS       ?= $(shell nproc)

.PHONY: run test deps build web bench clean

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBO_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/nimbo-blocks $(ARGS)

# The tests include the browser test, so the browser build comes first.
test: deps web
	@cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNIMBO_SANITIZE=ON -DNIMBO_WEB_DIR="$(abspath $(WEB_BUILD))" >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS)
	@cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The game in a browser: the libraries from Debian's source packages (cached outside the clone),
# then the game with emcc into $(WEB_BUILD)/ (index.html and what it loads). emcc's optimiser
# needs Debian's node modules.
web: deps
	@prefix=$$(./scripts/web-deps.sh) && \
	  echo "web: building the game for the browser in $(WEB_BUILD)/" && \
	  export NODE_PATH="$${NODE_PATH:+$$NODE_PATH:}/usr/share/nodejs" && \
	  emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIMBO_WEB_PREFIX="$$prefix" >/dev/null && \
	  cmake --build $(WEB_BUILD) -j $(JOBS)

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIMBO_TESTS=OFF -DNIMBO_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(WEB_BUILD) build-bench
