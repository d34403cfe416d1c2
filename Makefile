# The two entry points of the README. Both install what is missing first.
CONFIGS := linux windows fuzz

.PHONY: test demo

test:
	tools/install-deps
	@set -e; for c in $(CONFIGS); do cmake --preset $$c >/dev/null && cmake --build --preset $$c; done
	testing/run-tests $(CONFIGS)

demo:
	tools/install-deps
	@set -e; for c in linux windows; do cmake --preset $$c >/dev/null && cmake --build --preset $$c; done
	demo/run
