// Command-line options of the zelvora program. (Being written by the front-end work.)
#pragma once
