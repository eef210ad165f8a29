/*
 * Holds the one program-wide AppState, made on first use and shared.
 */
#include "common/AppState.h"

namespace pel {

AppState& appState() {
    static AppState s;
    return s;
}

}  // namespace pel
