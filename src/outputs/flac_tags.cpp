// A level-2 metadata chain: read, append to the comment block (or make one), add the picture,
// write back with padding merged.
#include "outputs/flac_tags.h"

#include <FLAC/metadata.h>

namespace md::outputs {

bool add_flac_cover_and_total(const std::string& path, const std::string& track_total,
                              const std::vector<unsigned char>& png, int width, int height,
                              std::string& error) {
    FLAC__Metadata_Chain* chain = FLAC__metadata_chain_new();
    // Both failures return here, before anything else is allocated; a chain that exists but could
    // not be read still has to be deleted.
    if (chain == nullptr || !FLAC__metadata_chain_read(chain, path.c_str())) {
        error = chain ? FLAC__Metadata_ChainStatusString[FLAC__metadata_chain_status(chain)]
                      : "out of memory";
        if (chain) FLAC__metadata_chain_delete(chain);
        return false;
    }
    bool ok = true;
    FLAC__Metadata_Iterator* it = FLAC__metadata_iterator_new();
    FLAC__metadata_iterator_init(it, chain);
    FLAC__StreamMetadata* comment = nullptr;
    // The iterator starts on the first block, so the body runs before the first advance; a plain
    // while loop would skip that block.
    do {
        FLAC__StreamMetadata* block = FLAC__metadata_iterator_get_block(it);
        if (block->type == FLAC__METADATA_TYPE_VORBIS_COMMENT) comment = block;
    } while (FLAC__metadata_iterator_next(it));
    // The iterator is on the last block: new blocks go after it.
    if (comment == nullptr) {
        comment = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
        // Once inserted, the block belongs to the chain.
        ok = comment && FLAC__metadata_iterator_insert_block_after(it, comment);
    }
    FLAC__StreamMetadata_VorbisComment_Entry entry;
    ok = ok && FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(&entry, "TRACKTOTAL",
                                                                              track_total.c_str());
    // The last argument, false, means no copy: the comment block takes over the memory allocated
    // for entry, which must not be freed here. The tag is appended without looking for an earlier
    // TRACKTOTAL, so call this once per file.
    ok = ok && FLAC__metadata_object_vorbiscomment_append_comment(comment, entry, false);

    FLAC__StreamMetadata* picture = FLAC__metadata_object_new(FLAC__METADATA_TYPE_PICTURE);
    if (ok && picture) {
        picture->data.picture.type = FLAC__STREAM_METADATA_PICTURE_TYPE_FRONT_COVER;
        picture->data.picture.width = static_cast<FLAC__uint32>(width);
        picture->data.picture.height = static_cast<FLAC__uint32>(height);
        // Bits per pixel: three 8-bit channels, as in the PNG that encode_rgb_png makes.
        picture->data.picture.depth = 24;
        // The true arguments make libFLAC copy the strings and the image, so the caller's png
        // stays its own and the const_casts only satisfy the C signatures. The insertion comes
        // last in the chain of conditions: if any step fails, the metadata chain does not own the
        // picture yet, and it is deleted below.
        ok = FLAC__metadata_object_picture_set_mime_type(picture, const_cast<char*>("image/png"),
                                                         true) &&
             FLAC__metadata_object_picture_set_description(
                 picture, reinterpret_cast<FLAC__byte*>(const_cast<char*>("")), true) &&
             FLAC__metadata_object_picture_set_data(picture, const_cast<FLAC__byte*>(png.data()),
                                                    static_cast<FLAC__uint32>(png.size()), true) &&
             FLAC__metadata_iterator_insert_block_after(it, picture);
        if (!ok) FLAC__metadata_object_delete(picture);
    } else {
        ok = false;
    }
    // The iterator goes first, because sorting the padding rearranges the chain and would
    // invalidate it.
    FLAC__metadata_iterator_delete(it);
    if (ok) {
        // Moves the padding blocks to the end and merges them into one, which the write may then
        // use up. If the new metadata fits in that space, the audio need not be moved; otherwise
        // the file is rewritten.
        FLAC__metadata_chain_sort_padding(chain);
        ok = FLAC__metadata_chain_write(chain, true, false);
    }
    if (!ok) error = FLAC__Metadata_ChainStatusString[FLAC__metadata_chain_status(chain)];
    // This also frees the inserted comment and picture blocks.
    FLAC__metadata_chain_delete(chain);
    return ok;
}

} // namespace md::outputs
