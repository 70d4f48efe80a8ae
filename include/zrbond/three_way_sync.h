// Keeps three data sources in step: one main system and two partners.
#pragma once

#include <cstdint>

#include "zrbond/base.h"

namespace zrbond {

class ISyncCallback;
struct CategoryMask;

// Two engine sessions, on the configurations "<name>_1" and "<name>_2" in the folder "<folder>/<name>", that share a
// main system and a history.
//
// This interface cannot pair sections, and it holds the locks of both configurations while it is initialised. To set
// it up, call Initialize, UpdateTables, SetMainSystem, GetConfigurationNames and Uninitialize; pair and configure each
// of the two configurations through an ordinary ISyncEngine session and shut those down; then call Initialize again.
//
// Every operation but Initialize, Uninitialize and Destroy answers SE_E_NOT_INITIALIZED before Initialize. What goes to
// both sessions goes to the first one first and stops at its failure.
class IThreeWaySync {
 public:
  // Opens both configurations. SE_E_NULL_POINTER for a name or folder that is empty or too long,
  // SE_E_CONFIGURATION_IN_USE when already initialised; otherwise fails as ISyncEngine::Initialize does.
  [[nodiscard]] virtual Result Initialize(const Char* name, const Char* folder, uint16_t language_id) = 0;

  // The arguments for ISyncEngine::Initialize of the two configurations. Each size counts characters, terminator
  // included, and receives the size needed; a null buffer asks for the size alone, and a text may be left out by
  // passing null for both. SE_E_BUFFER_TOO_SMALL when a buffer was too small; the others are filled all the same.
  [[nodiscard]] virtual Result GetConfigurationNames(Char* path, int32_t* path_size, Char* first_name,
                                                     int32_t* first_name_size, Char* second_name,
                                                     int32_t* second_name_size) = 0;

  // Shuts both sessions down. Succeeds when not initialised, too.
  [[nodiscard]] virtual Result Uninitialize() = 0;

  // ISyncEngine::UpdateTables of each session's own tables.
  [[nodiscard]] virtual Result UpdateTables(const CategoryMask* categories) = 0;

  // ISyncEngine::SetMainSystem of both sessions.
  [[nodiscard]] virtual Result SetMainSystem(const Guid* connector) = 0;

  // The class identifier of the main system; SE_E_NO_SYSTEM_RECORD when the two configurations disagree.
  [[nodiscard]] virtual Result GetConfigurationGuid(Guid* connector) = 0;

  // Checks that the configurations have one main system (SE_E_NO_SYSTEM_RECORD), and that each section is enabled in
  // both or in neither, runs in both directions and has no filter selected (SE_E_FOLDER_MAPPING_INACTIVE).
  [[nodiscard]] virtual Result ValidateConfiguration() = 0;

  // ISyncEngine::RegisterSyncCallback and UnregisterSyncCallback of both sessions.
  [[nodiscard]] virtual Result RegisterCallback(ISyncCallback* callback) = 0;
  [[nodiscard]] virtual Result UnregisterCallback(ISyncCallback* callback) = 0;

  // Synchronizes one section in four passes, alternating between the partners, and stores sync type 3 for it in both
  // configurations for good. The first failure ends it and may leave the pass's sync options set in the sessions; the
  // next call clears them and starts afresh.
  [[nodiscard]] virtual Result Synchronize(int32_t section) = 0;

  // Destroys the object, uninitialising it first when it is still initialised.
  virtual void Destroy() = 0;

 protected:
  ~IThreeWaySync() = default;
};

// Makes a three-way session, which the host ends with Destroy. The 32-bit Windows library exports it under the name
// "_CreateThreeWaySyncSession@4".
extern "C" [[nodiscard]] Result ZRBOND_STDCALL CreateThreeWaySyncSession(IThreeWaySync** session);

}  // namespace zrbond
