#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The worked examples on the command line:
//   --check FILE…                 prints every fault as FILE:LINE: zpráva
//   --trace FILE [--input "…"] [--seed=N]   runs the example and prints its
//                                 steps; chance drawn from N repeats
// Both work without a display. Returns the exit status when the command
// line asks for one of them, nullopt otherwise.
std::optional<int> RunExampleCommand(const QStringList &arguments);

// "--examples [FILE]", and a lone FILE ending in ".vdg" as a file manager
// passes it, ask for the examples window; "--edit [FILE]" for it with FILE
// (or a new example) in the editor; "--task FILE", and a lone FILE ending
// in ".vdu", for it set to that task. Takes them out of `arguments`.
struct ExamplesWindowRequest {
    bool open = false;
    bool edit = false;
    QString file;
    QString task;                       // a task file (.vdu)
    std::optional<std::uint32_t> seed;  // --seed=N beside --examples
    QString badSeed;                    // the value given when it is not a seed
};
ExamplesWindowRequest TakeExamplesWindowRequest(QStringList &arguments);
