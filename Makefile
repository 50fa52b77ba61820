# The two commands of the README, and a few more.
#   make run    installs what is missing, builds, and starts the program on the demo song
#   make review builds and opens the demo song with its LRC in lrcplayer, to check and fix it
#   make test   installs what is missing, builds, and runs every test through CTest,
#               then the sanitized builds' tests (ThreadSanitizer for the player)
#   make deb    builds the Debian package and checks it with lintian
#   make deb-install-check   installs it with apt, runs it, purges it (changes the system)

BUILD ?= build
JOBS ?= $(shell nproc)
DEMO_AUDIO ?= samples/demo.mp3
DEMO_TEXT ?= samples/demo.txt
DEMO_LRC ?= samples/demo.LRC
RUN_DIR ?= $(BUILD)/demo
REVIEW_DIR ?= $(BUILD)/review

.PHONY: deps configure build run review test bench deb deb-install-check clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The demo is copied first, so that the LRC files a pass writes beside the song,
# or a fix saves, leave the committed samples as they are.
run: build
	@mkdir -p $(RUN_DIR)
	@cp $(DEMO_AUDIO) $(DEMO_TEXT) $(RUN_DIR)/
	$(BUILD)/bin/lyricsync -A:$(RUN_DIR)/$(notdir $(DEMO_AUDIO)) -T:$(RUN_DIR)/$(notdir $(DEMO_TEXT))

review: build
	@mkdir -p $(REVIEW_DIR)
	@cp $(DEMO_AUDIO) $(DEMO_LRC) $(REVIEW_DIR)/
	$(BUILD)/bin/lrcplayer $(REVIEW_DIR)/$(notdir $(DEMO_AUDIO)) $(REVIEW_DIR)/$(notdir $(DEMO_LRC))

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@scripts/test-sanitized.sh build-asan
	@scripts/test-tsan.sh build-tsan
	@scripts/run-fuzzers.sh 30

deb: build
	@scripts/install-deps.sh --package
	@rm -f $(BUILD)/lyricsync_*.deb
	@cd $(BUILD) && cpack -G DEB
	lintian --fail-on error,warning $(BUILD)/lyricsync_*_amd64.deb

deb-install-check: deb
	scripts/check-package-install.sh $(BUILD)/lyricsync_*_amd64.deb

bench: build
	@scripts/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD)
