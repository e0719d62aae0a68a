# Shipped data compiled into the core: the asset path, then the file.
# Example: list(APPEND HUELOOM_ASSETS "assets/paint_mixer_weights.bin" ${HUELOOM_DATA_DIR}/paint_mixer_weights.bin)
list(APPEND HUELOOM_ASSETS "assets/paint_catalog.json" ${HUELOOM_DATA_DIR}/paint_catalog.json)
