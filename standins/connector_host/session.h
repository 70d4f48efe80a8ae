// One session of the stand-in connector host.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "connector_host/folder_tree.h"
#include "guarded_answer.h"
#include "peers/connector_session.h"
#include "sample_connectors/sample_connectors.h"
#include "tables/whole_records.h"

namespace zrbond::standin {

struct Session {
  System system;
  const SampleConnector* sample = nullptr;  // null for any other connector
  std::string data_folder;                  // see README.md

  // What answers point to and the library leaves to the module.
  std::vector<DiskFolder> listed_folders;      // until the next listing
  std::list<std::vector<char*>> value_arrays;  // until the session ends

  // Where a section's data lie: the path of its folder, or with an extension that of a file.
  std::string PathOf(const SectionRecord& section, std::string_view extension = "") const;
};

// Null unless the session is open.
Session* FindSession(ConnectorSessionHandle handle);

// Runs the body of an entry point on its session.
template <typename Body>
int32_t WithSession(ConnectorSessionHandle handle, Body&& body) {
  return GuardedAnswer(kConnectorRequestFailed, [&] {
    Session* session = FindSession(handle);
    return session ? body(*session) : kConnectorNoSession;
  });
}

}  // namespace zrbond::standin
