/*
 * Builds a processor, without preparing it, and counts its host parameters.
 */
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorSpine, PublishesEightyOneParameters)
{
    PluginProcessor processor;
    EXPECT_EQ (processor.getParameters().size(), 81);
}
