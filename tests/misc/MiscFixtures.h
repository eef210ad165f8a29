#pragma once
// The shared test fixtures under the names this folder's tests use.
#include "support/FakeServices.h"
#include "support/FileFixtures.h"

namespace misctest {
using pel::test::FakeLauncher;
using pel::test::FakeOpener;
using pel::test::Launch;
using pel::test::makeDb;
using pel::test::rows;
using pel::test::touch;
}  // namespace misctest
