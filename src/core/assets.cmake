# Shipped data compiled into the core: the asset path, then the file.
list(APPEND HUELOOM_ASSETS "assets/paint_catalog.json" ${HUELOOM_DATA_DIR}/paint_catalog.json)
list(APPEND HUELOOM_ASSETS "lib/color_science/data/aldermoor/pigments.json" ${HUELOOM_DATA_DIR}/aldermoor/pigments.json)
list(APPEND HUELOOM_ASSETS "assets/paint_mixer_weights.bin" ${HUELOOM_DATA_DIR}/paint_mixer_weights.bin)
