#pragma once

#include "platform/accessibility/InMemoryBackend.h"
#include "platform/accessibility/InMemoryFixture.h"
#include "platform/accessibility/Names.h"
#include "platform/accessibility/ScreenFrames.h"
#include "tracker/accessibility/AXUIElement.h"

#include <gtest/gtest.h>

// A fresh in-memory accessibility backend per test, with the process-wide
// settings of the toolkit forgotten so each test reads its own.
class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = platform::ax::InMemoryBackend::install();
        AXUIElement::resetProcessWideSettingsForTesting();
    }
    void TearDown() override
    {
        platform::ax::setBackend(nullptr);
        platform::ax::setScreenFramesForTesting(std::nullopt);
        AXUIElement::setAdvancedAccessibilityHintHandler(nullptr);
        AXUIElement::resetProcessWideSettingsForTesting();
    }

    platform::ax::InMemoryFixture load(const char* name)
    {
        QString error;
        auto fixture = platform::ax::InMemoryFixture::load(
            QString(QStringLiteral(ZELMOR_FIXTURES_DIR "/accessibility/") + QLatin1String(name)), &error);
        EXPECT_TRUE(fixture) << error.toStdString();
        if (!fixture) return {};
        fixture->registerWith(*backend);
        return *fixture;
    }

    platform::ax::Element element(const platform::ax::InMemoryNodePtr& node)
    {
        return backend->element(node);
    }

    std::shared_ptr<platform::ax::InMemoryBackend> backend;
};
