# The two commands a fresh machine needs: `make run` and `make test`.
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)

PREFIX ?= /usr/local

.PHONY: deps configure build run test test-default test-sanitize bench install package format \
	clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	@scripts/run-app $(BUILD)/src/Larkvale/larkvale

# Everything under a private display and D-Bus session, then the unit tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, with the fuzz targets under libFuzzer.
test: test-default test-sanitize

test-default: build
	@scripts/with-display ctest --preset $(PRESET) -j $(JOBS)

test-sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@scripts/with-display ctest --preset sanitize -j $(JOBS)

bench: build
	@cmake --build --preset $(PRESET) --target benchmarks -j $(JOBS)
	@for b in $$(cat $(BUILD)/bench/benchmarks.txt); do echo "== $$b"; $(BUILD)/bench/$$b; done

# What `make build` built, into PREFIX (root's for a system prefix). Building is left to
# `make build`: a build run as root would leave files in the tree the user cannot replace.
install:
	@test -f $(BUILD)/build.ninja || { echo "make install: run make build first" >&2; exit 1; }
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package of the release variant, in build/package; the backend it talks to
# comes from LARKVALE_BACKEND_URL (https).
package: deps
	@cmake --preset package >/dev/null
	@cmake --build --preset package -j $(JOBS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
