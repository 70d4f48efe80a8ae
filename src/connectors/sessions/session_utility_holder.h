// The accessors of one connector's open sessions.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "connectors/sessions/accessors.h"

namespace zrbond {

// An accessor lives as long as the session of its kind; the getters give SE_E_NO_CONNECTOR_SESSION when that is not
// open. They make a section's accessor on first use.
class CSessionUtilityHolder {
 public:
  // `system` is followed by its sections and outlives the holder.
  explicit CSessionUtilityHolder(SystemRecord* system) : system_(system) {}

  [[nodiscard]] Result GetInfoAccessor(const CConnectorInfoAccessor** accessor) const;
  [[nodiscard]] Result GetFieldAccessor(int32_t section_type, int32_t sub_type, const CFieldAccessor** accessor);
  // Folder objects may outlive the session, so they get a pointer that expires with it.
  [[nodiscard]] Result GetFolderAccessor(int32_t section_type, int32_t sub_type,
                                         std::weak_ptr<const CFolderAccessor>* accessor);

  // For when a session has begun and ended. Kinds without accessors change nothing.
  void CreateAccessors(ConnectorKind kind, const ConnectorLink& link);
  void ClearAccessors(ConnectorKind kind);

 private:
  template <typename Accessor>
  struct SectionAccessors {
    ConnectorLink link;
    std::map<SectionKey, std::shared_ptr<const Accessor>> by_section;
  };

  template <typename Accessor>
  const std::shared_ptr<const Accessor>& AccessorFor(SectionAccessors<Accessor>& accessors, SectionKey section);

  SystemRecord* system_;
  std::optional<CConnectorInfoAccessor> info_;
  std::optional<SectionAccessors<CFieldAccessor>> fields_;
  std::optional<SectionAccessors<CFolderAccessor>> folders_;
};

}  // namespace zrbond
