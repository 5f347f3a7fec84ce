# Pinboard Wall: `make run` starts PinWall.exe on the Wine desktop, `make test` runs every test.
# Both install the Debian packages they need (as root) and build what is missing.
.PHONY: all build test run bench fuzz dist pictures clean

all: build

build:
	tools/build.sh

test:
	tools/test.sh

# The release packages: build/dist/PinWall-<version>.zip and -setup.exe (the
# Windows build makes them; tools/dist.sh prints where they are).
dist:
	tools/dist.sh

# The README's and the help's pictures, taken again from the real windows
# under Wine into docs/ (tools/pictures.sh); not part of the tests.
pictures:
	tools/pictures.sh

# make run PICTURE=path/to/picture.jpg passes the picture on the command line.
run:
	tools/run.sh $(PICTURE)

# Speed against djpeg, ImageMagick and libvips, then the tray program's start-up
# and idle memory against a minimal tray program; not part of the tests.
bench:
	tools/bench.sh
	tools/bench-tray.sh
	tools/bench-calendar.sh
	tools/bench-direct.sh
	tools/bench-catalogue.sh
	tools/bench-changer.sh
	tools/bench-drop.sh

# Every parser of outside input under libFuzzer, FUZZ_SECONDS seconds per
# target, all at once (tools/fuzz.sh); not part of the tests.
FUZZ_SECONDS ?= 60
fuzz:
	FUZZ_SECONDS=$(FUZZ_SECONDS) tools/fuzz.sh

clean:
	rm -rf build
