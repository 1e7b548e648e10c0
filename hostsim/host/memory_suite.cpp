// The Memory suite: handles a module allocates, locks and frees, and the ones the host hands it.
// Its calls and the host's work for them.

#include <cstdint>
#include <cstring>

#include "host/host_session.h"
#include "host/suites.h"

namespace hostsim {

namespace {

A_Err NewMemHandle(AEGP_PluginID id, const A_char* what, AEGP_MemSize size, A_long flags,
                   AEGP_MemHandle* handle) {
  HostSession& s = HostSession::Current();
  // The lambda calls the session's member of the same name, not this function again.
  return s.CallFromModule("AEGP_NewMemHandle",
                          [&] { return s.NewMemHandle(id, what, size, flags, handle); });
}
A_Err FreeMemHandle(AEGP_MemHandle handle) {
  HostSession& s = HostSession::Current();
  return s.CallFromModule("AEGP_FreeMemHandle", [&] { return s.FreeMemHandle(handle); });
}
A_Err LockMemHandle(AEGP_MemHandle handle, void** pointer) {
  HostSession& s = HostSession::Current();
  return s.CallFromModule("AEGP_LockMemHandle", [&] { return s.LockMemHandle(handle, pointer); });
}
A_Err UnlockMemHandle(AEGP_MemHandle handle) {
  HostSession& s = HostSession::Current();
  return s.CallFromModule("AEGP_UnlockMemHandle", [&] { return s.UnlockMemHandle(handle); });
}
A_Err GetMemHandleSize(AEGP_MemHandle handle, AEGP_MemSize* size) {
  HostSession& s = HostSession::Current();
  return s.CallFromModule("AEGP_GetMemHandleSize",
                          [&] { return s.GetMemHandleSize(handle, size); });
}

}  // namespace

// Filled by position, so the order must follow the slots of AEGP_MemorySuite1; the empty braces
// zero what comes after the five played calls.
const AEGP_MemorySuite1 kMemorySuite1 = {NewMemHandle,    FreeMemHandle,    LockMemHandle,
                                         UnlockMemHandle, GetMemHandleSize, {}};

A_Err HostSession::NewMemHandle(AEGP_PluginID, const A_char* what, AEGP_MemSize size, A_long,
                                AEGP_MemHandle* handle) {
  if (handle == nullptr) {
    Misbehaved("AEGP_NewMemHandle with a null out-pointer");
    return A_Err_PARAMETER;
  }
  *handle = handles_.Allocate(what == nullptr ? "" : what, size);
  // Noted so that the check after the current call into the module can tell whether this handle
  // was freed.
  handed_out_.push_back(*handle);
  return A_Err_NONE;
}

A_Err HostSession::FreeMemHandle(AEGP_MemHandle handle) {
  // Has to come before Free, because IsLocked answers false once a block is marked freed. A locked
  // handle is reported but still freed, and the module gets A_Err_NONE.
  if (handles_.IsLocked(handle))
    Misbehaved("freed the handle \"" + handles_.What(handle) + "\" while it was locked");
  switch (handles_.Free(handle)) {
    case MemHandles::FreeResult::kFreed:
      return A_Err_NONE;
    case MemHandles::FreeResult::kAlreadyFreed:
      // The label is still there because the block is remembered. Once it has been dropped from
      // the map, the same mistake ends in the kUnknown branch.
      Misbehaved("freed the handle \"" + handles_.What(handle) + "\" twice");
      return A_Err_PARAMETER;
    case MemHandles::FreeResult::kUnknown:
      break;
  }
  Misbehaved("freed a handle the host never allocated");
  return A_Err_PARAMETER;
}

A_Err HostSession::LockMemHandle(AEGP_MemHandle handle, void** pointer) {
  // Lock would answer null for a dead handle, so liveness is settled first and the module gets an
  // error code instead. A null out-pointer is recorded under the same message.
  if (pointer == nullptr || !handles_.IsLive(handle)) {
    Misbehaved("AEGP_LockMemHandle on a handle that is not live");
    return A_Err_PARAMETER;
  }
  *pointer = handles_.Lock(handle);
  return A_Err_NONE;
}

A_Err HostSession::UnlockMemHandle(AEGP_MemHandle handle) {
  // Locks nest, and Unlock takes off one at a time: after two locks, a third unlock is the one
  // reported. Unknown and freed handles fail here too.
  if (!handles_.Unlock(handle)) {
    Misbehaved("AEGP_UnlockMemHandle on a handle that is not locked");
    return A_Err_PARAMETER;
  }
  return A_Err_NONE;
}

A_Err HostSession::GetMemHandleSize(AEGP_MemHandle handle, AEGP_MemSize* size) {
  // Size answers 0 both for a dead handle and for a live empty one, so only this test tells them
  // apart.
  if (size == nullptr || !handles_.IsLive(handle)) {
    Misbehaved("AEGP_GetMemHandleSize on a handle that is not live");
    return A_Err_PARAMETER;
  }
  if (faults_.mem_size_bytes == 8) {
    // Writes eight bytes whatever the width of AEGP_MemSize, so the module's variable must have
    // room for them. Copying bytes avoids storing through a pointer of another type. On a
    // little-endian machine a size of 5 puts 5 in the first four bytes and zeros in the next four.
    const uint64_t wide = handles_.Size(handle);
    std::memcpy(size, &wide, sizeof wide);
  } else {
    *size = static_cast<AEGP_MemSize>(handles_.Size(handle));
  }
  return A_Err_NONE;
}

}  // namespace hostsim
