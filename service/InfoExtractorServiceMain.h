#pragma once

// The detail service's entry point: registers its defaults, starts the crash
// reporter unless the privacy switch forbids it, registers the extractors and
// serves the bus name until it has been idle for
// "InfoExtractorService_idleExitInterval" seconds (standard user defaults, 60
// when unset). "--allowed-caller <path>" (repeatable) names the programs that may
// call instead of the tracker beside this program; the activation file of a test
// bus passes it.
int infoExtractorServiceMain(int argc, char** argv);
