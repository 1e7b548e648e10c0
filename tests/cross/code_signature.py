"""Checks a Mach-O slice's ad-hoc code signature the way the kernel checks each page before it
runs it: the code directory holds the SHA-256 hash of every page of the file up to the signature,
and every hash must match its page."""
import hashlib
import struct

EMBEDDED_SIGNATURE = 0xFADE0CC0
CODE_DIRECTORY = 0xFADE0C02
CS_ADHOC = 0x2
SHA256 = 2


def verify_adhoc(image, signature_offset, signature_size):
    """The signed identifier; ValueError when the signature is missing, not ad hoc, or wrong."""
    blob = image[signature_offset:signature_offset + signature_size]
    magic, _length, count = struct.unpack_from(">III", blob, 0)
    if magic != EMBEDDED_SIGNATURE:
        raise ValueError("no embedded signature")
    for index in range(count):
        slot, offset = struct.unpack_from(">II", blob, 12 + 8 * index)
        if slot == 0:
            return _verify_code_directory(image, blob[offset:], signature_offset)
    raise ValueError("the signature has no code directory")


def _verify_code_directory(image, directory, signature_offset):
    (magic, _length, _version, flags, hash_offset, identifier_offset, _special_slots, code_slots,
     code_limit, hash_size, hash_type, _platform, page_shift) = struct.unpack_from(
         ">9I4B", directory, 0)
    if magic != CODE_DIRECTORY:
        raise ValueError("no code directory")
    if not flags & CS_ADHOC:
        raise ValueError("not an ad-hoc signature")
    if hash_type != SHA256 or hash_size != 32:
        raise ValueError("the pages are not hashed with SHA-256")
    if code_limit != signature_offset:
        raise ValueError("the signature does not cover the whole file before it")
    page = 1 << page_shift
    if code_slots != (code_limit + page - 1) // page:
        raise ValueError("the code directory does not hash every page")
    for index in range(code_slots):
        stored = directory[hash_offset + 32 * index:hash_offset + 32 * (index + 1)]
        actual = hashlib.sha256(image[index * page:min((index + 1) * page, code_limit)]).digest()
        if stored != actual:
            raise ValueError("page %d does not match its hash" % index)
    return directory[identifier_offset:].split(b"\0", 1)[0].decode("utf-8")
