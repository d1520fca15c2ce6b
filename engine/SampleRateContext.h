#pragma once

#include <juce_core/juce_core.h>

namespace stk
{
// Base of DSP units that want to hear of sample-rate changes.
class DSPClient
{
public:
    virtual ~DSPClient() = default;

    // Called from SampleRateContext::setSampleRate, on the thread that prepares the
    // processor (never concurrently with processing).
    virtual void sampleRateChanged (double newRate, double oldRate) { juce::ignoreUnused (newRate, oldRate); }
};

// The sample rate shared by every DSP unit of the processor. Units keep the
// context's address and read the rate when they compute coefficients.
class SampleRateContext
{
public:
    SampleRateContext() = default;
    SampleRateContext (const SampleRateContext&) = delete;
    SampleRateContext& operator= (const SampleRateContext&) = delete;

    double getSampleRate() const noexcept { return sampleRate; }

    // Stores a positive rate that differs from the current one and tells every
    // client, in the order they were added. Anything else changes nothing.
    void setSampleRate (double newRate)
    {
        if (! (newRate > 0.0) || newRate == sampleRate)
            return;

        const auto oldRate = sampleRate;
        sampleRate = newRate;

        for (auto* client : clients)
            client->sampleRateChanged (newRate, oldRate);
    }

    void addClient (DSPClient* client) { clients.addIfNotAlreadyThere (client); }
    void removeClient (DSPClient* client) { clients.removeFirstMatchingValue (client); }
    int getNumClients() const noexcept { return clients.size(); }

private:
    double sampleRate = 44100.0;
    juce::Array<DSPClient*> clients;
};
} // namespace stk
