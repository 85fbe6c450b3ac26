# KOLVAR Bativa — the only entry points: make deps, make, make test, make run, make bench,
# make windows.
SHELL := /bin/bash
.DEFAULT_GOAL := all

BUILD   ?= build
JOBS    ?= $(shell nproc)
SUDO    := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# Emscripten's JS optimizer finds its node modules (acorn…) there.
EMENV   := NODE_PATH=/usr/share/nodejs
# Keep the inner builds quiet about entering directories.
CMAKE_BUILD := env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS cmake --build

# Debian packages the build, the application and the tests need.
DEB_PACKAGES := g++ cmake make pkg-config libgtest-dev libbenchmark-dev nlohmann-json3-dev \
  libssl-dev zlib1g-dev emscripten fonts-roboto-unhinted fonts-dejavu-core chromium xvfb xauth imagemagick \
  librsvg2-bin xdg-utils libwebkit2gtk-4.1-dev x11-utils qpdf poppler-utils zbar-tools \
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 nsis

.PHONY: all deps native wasm app windows test run bench fuzz clean

# Installs only what is missing; silent when everything is there.
deps:
	@missing=$$(for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' "$$p" 2>/dev/null | grep -q 'install ok installed' || echo "$$p"; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installation des paquets Debian :" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null || exit 1; \
	fi
	@if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then \
	  echo "Installation des paquets npm (npm ci)"; \
	  npm ci --no-audit --no-fund --loglevel=error || exit 1; \
	fi

# The host embeds the built page, so the page is built before the native targets.
all: app native

native: app
	@mkdir -p $(BUILD)
	@cmake -S . -B $(BUILD)/native -DCMAKE_BUILD_TYPE=Release -DBATIVA_APP_DIR=$(abspath $(BUILD))/app > $(BUILD)/native-configure.log 2>&1 || { cat $(BUILD)/native-configure.log; exit 1; }
	@$(CMAKE_BUILD) $(BUILD)/native -j$(JOBS)

wasm:
	@mkdir -p $(BUILD)
	@$(EMENV) emcmake cmake -S . -B $(BUILD)/wasm -DCMAKE_BUILD_TYPE=Release > $(BUILD)/wasm-configure.log 2>&1 || { cat $(BUILD)/wasm-configure.log; exit 1; }
	@$(EMENV) $(CMAKE_BUILD) $(BUILD)/wasm -j$(JOBS) --target bativa_core bativa_crypto

app: wasm
	@BATIVA_BUILD=$(abspath $(BUILD)) node app/build.mjs
	@npx --no-install tsc -p app/tsconfig.json --noEmit

# The Windows programs and their installer, cross-built with MinGW-w64 into
# $(BUILD)/windows (the page and the embedding tool come from the native build).
windows: deps
	@$(MAKE) --no-print-directory native
	@cmake -S . -B $(BUILD)/windows -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/windows-toolchain.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DBATIVA_APP_DIR=$(abspath $(BUILD))/app \
	  -DBATIVA_EMBED_TOOL=$(abspath $(BUILD))/native/host/bativa_embed_assets \
	  > $(BUILD)/windows-configure.log 2>&1 || { cat $(BUILD)/windows-configure.log; exit 1; }
	@$(CMAKE_BUILD) $(BUILD)/windows -j$(JOBS)

# Each stage prints how long it took (the Linux and Windows builds here, each suite in
# run-tests.sh).
test: deps
	@bash scripts/timed.sh "construction Linux" $(MAKE) --no-print-directory all
	@bash scripts/timed.sh "construction Windows" $(MAKE) --no-print-directory windows
	@bash scripts/run-tests.sh $(BUILD)

run: deps
	@$(MAKE) --no-print-directory all
	@bash scripts/run-app.sh $(BUILD)

# Benchmark-only tools, installed by `make bench` alone.
BENCH_PACKAGES := nginx-light

bench: deps
	@missing=$$(for p in $(BENCH_PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' "$$p" 2>/dev/null | grep -q 'install ok installed' || echo "$$p"; done); \
	if [ -n "$$missing" ]; then \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null || exit 1; \
	fi
	@$(MAKE) --no-print-directory all windows
	@bash scripts/run-benchmarks.sh $(BUILD)

# Fuzzing of the Wi-Fi request reader and router (libFuzzer, clang): one million runs.
FUZZ_PACKAGES := clang libclang-rt-14-dev

fuzz: deps
	@missing=$$(for p in $(FUZZ_PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' "$$p" 2>/dev/null | grep -q 'install ok installed' || echo "$$p"; done); \
	if [ -n "$$missing" ]; then \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null || exit 1; \
	fi
	@mkdir -p $(BUILD)/fuzz/corpus
	@cmake -S . -B $(BUILD)/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DBATIVA_WIFI_FUZZ=ON > $(BUILD)/fuzz-configure.log 2>&1 || { cat $(BUILD)/fuzz-configure.log; exit 1; }
	@$(CMAKE_BUILD) $(BUILD)/fuzz -j$(JOBS) --target bativa_wifi_fuzz
	@cp host/wifi/fuzz/seeds/* $(BUILD)/fuzz/corpus/
	$(BUILD)/fuzz/host/wifi/fuzz/bativa_wifi_fuzz -runs=1000000 -max_len=8192 -dict=host/wifi/fuzz/fuzz.dict $(BUILD)/fuzz/corpus

clean:
	rm -rf $(BUILD)
