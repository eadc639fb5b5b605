/*
 * Gives the version and revision texts fixed at build time, joined into the line --version prints.
 */
#include "OrVersion.h"

#include "OrBuildInfo.h"

std::string KevranotVersion() { return KEV_VERSION_TEXT; }

std::string KevranotRevision() { return KEV_SOURCE_REVISION; }

std::string KevranotVersionLine(const std::string& program) {
    return program + " " + KevranotVersion() + " (revision " + KevranotRevision() + ")";
}
