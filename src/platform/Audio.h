// Audio clips and playback backends. (Being written: the audio module owns this file.)
#pragma once

namespace zel {

class Audio {
  public:
};

}  // namespace zel
