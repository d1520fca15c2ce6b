#pragma once

#include <functional>
#include <vector>

// The measured magnitude response, bin 0 (DC) up to just below half the sample
// rate, as linear magnitudes (1 = 0 dB). Empty when nothing has been measured.
// Called on the message thread by the response graph's timer.
using ResponseSource = std::function<std::vector<double>()>;
