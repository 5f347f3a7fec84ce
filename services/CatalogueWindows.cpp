#include "services/CatalogueWindows.h"

namespace {

// The path text a catalogue of this thread is handing to its receiver now.
thread_local const char* pathBeingSent = nullptr;

}  // namespace

bool IsCataloguePathBeingSent(WPARAM text) {
    return pathBeingSent && reinterpret_cast<const char*>(text) == pathBeingSent;
}

CataloguePathSending::CataloguePathSending(const char* text) : outer_(pathBeingSent) { pathBeingSent = text; }

CataloguePathSending::~CataloguePathSending() { pathBeingSent = outer_; }
