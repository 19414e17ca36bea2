#pragma once

namespace platform {

// What a file is loaded as. Auto picks the kind from the file name's extension through the
// DecoderRegistry. Layout has no decoder here: the layout loader registers one.
enum class LoadKind { Auto, Text, Bytes, Picture, Svg, Xml, Sound, Layout };

}  // namespace platform
