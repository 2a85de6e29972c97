// The version shown on the About page and printed by the tools.
extern const char *const PV_VERSION = "1.0.0";
