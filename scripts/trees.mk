# Builds the CMake trees named in TREES side by side; each tree's make takes
# its jobs from this one's slots, so together they use -j jobs, not -j each.
# PHASE (scripts/timed-phase.sh) times each build.
.PHONY: all $(TREES)
all: $(TREES)
$(TREES):
	+@$(PHASE) "build $(notdir $@)" cmake --build $@
