#include "Components/CountingText.h"

namespace larkvale::CountingText {

Animation count(double seconds) {
    return Animation{curve, Seconds(seconds), Seconds(0)};
}

} // namespace larkvale::CountingText
