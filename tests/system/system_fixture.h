// The built library as a host gets it: loaded by its file name, beside the stand-ins, and used through the public
// headers alone.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/module.h"
#include "sample_connectors/sample_connectors.h"
#include "support/environment.h"
#include "support/host_helpers.h"
#include "support/temp_folder.h"
#include "zrbond/zrbond.h"

namespace zrbond::test {

using standin::kDesk;
using standin::kPhone;
using standin::kTablet;

// Each ends its session the way a host must, whether or not it is still initialised.
struct SessionCloser {
  void operator()(ISyncEngine* session) const;
  void operator()(IThreeWaySync* session) const;
};
using EngineSession = std::unique_ptr<ISyncEngine, SessionCloser>;
using ThreeWaySession = std::unique_ptr<IThreeWaySync, SessionCloser>;

// An empty folder, and a private registry with the three sample connectors.
class SystemFixture : public testing::Test {
 protected:
  SystemFixture();

  // These are not initialised.
  EngineSession NewSession() const;
  ThreeWaySession NewThreeWaySession() const;

  // A session on a configuration in `folder_` that exists already.
  EngineSession Open(const Char* name = u"Work") const;
  // A session on a new configuration in `folder_`, with updated tables and a main system. Nothing is paired.
  EngineSession Create(const standin::SampleConnector& main_system = kDesk, const Char* name = u"Work") const;

  TempFolder folder_;
  ScopedRegistry registry_;
  platform::Module library_;
};

}  // namespace zrbond::test
