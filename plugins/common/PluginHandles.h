// The handles a plug-in owns: the blocks it hands the host, the file it reads
// and the view of it. The host's windowing layer owns the same kinds through
// the same template; a plug-in includes nothing of the host.
#pragma once

#include <windows.h>

#include "base/UniqueHandle.h"

namespace spi {

using KernelHandle = Owned<HANDLE, CloseHandle>;
using FileHandle = Owned<HANDLE, CloseHandle, EmptyHandle::Invalid>;
using LocalMemory = Owned<HLOCAL, LocalFree>;
using MappedView = Owned<LPCVOID, UnmapViewOfFile>;

}  // namespace spi
