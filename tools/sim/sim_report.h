// What a run of the headless player reports: as JSON for tools and tests, or
// as plain lines for a designer at a terminal.
#pragma once

#include <string>

#include "sim_run.h"

// Reads the level in l as it stands after the run.
std::string sim_report_json(const SimResult &result);
std::string sim_report_text(const SimResult &result);
