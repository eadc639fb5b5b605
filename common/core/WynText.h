#pragma once
// Text files of both programs: CP932 (Windows Shift-JIS) on disk, UTF-8 in memory,
// every written line ended with CR LF; and the comma text every file reader splits by.
#include <string>
#include <string_view>
#include <vector>

// CP932 bytes to UTF-8. Never fails: a byte sequence CP932 does not define becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view bytes);

// UTF-8 to CP932. A character CP932 cannot hold (or malformed UTF-8) raises EWynError
// naming the character.
std::string Utf8ToCp932(std::string_view text);

// True when every character of the text can be written in CP932; otherwise false and,
// when `bad` is given, the first character that cannot.
bool CanEncodeCp932(std::string_view text, std::string* bad = nullptr);

// How a file's content is encoded, as the readers take it: UTF-8 when it starts with
// the UTF-8 byte-order mark, or when it is valid UTF-8 with characters beyond ASCII
// that is not valid CP932 (a file saved as UTF-8 by an editor or a spreadsheet);
// otherwise CP932, the programs' own encoding.
enum class TTextEncoding { Cp932, Utf8Bom, Utf8 };
TTextEncoding DetectTextEncoding(std::string_view bytes);
// The content as UTF-8 text in the encoding DetectTextEncoding finds (a byte-order
// mark removed). Never fails: bytes the encoding does not define become U+FFFD.
std::string DecodeText(std::string_view bytes);
// True when every byte sequence is well-formed UTF-8, or CP932 as iconv defines it.
bool IsValidUtf8(std::string_view bytes);
bool IsValidCp932(std::string_view bytes);
// True when a decoded text holds U+FFFD: bytes that were neither CP932 nor UTF-8.
bool HasUndecodedBytes(std::string_view text);
// Raises EWynError naming the file, the line and the encodings the programs read when
// the decoded line holds such bytes: for the lines a reader must understand (headings).
void CheckDecodedLine(std::string_view line, const std::string& path, int lineNumber);

// Reads a whole file as lines, decoded as DecodeText does (CP932, or UTF-8 with or
// without its byte-order mark). Lines end at CR, LF or CR LF; a last line without an
// end counts, an end at the very end of the file gives no extra empty line.
// A file that cannot be opened raises EFileError naming the path.
std::vector<std::string> ReadTextLines(const std::string& path);
// The lines of a file's content, decoded and split as ReadTextLines does.
std::vector<std::string> DecodeTextLines(std::string_view bytes);

// Writes the lines in CP932, each ended with CR LF, through a temporary file in the
// same folder that is renamed over the target. A character CP932 cannot hold raises
// EWynError before anything is written; any failure leaves an existing file unchanged.
void WriteTextLines(const std::string& path, const std::vector<std::string>& lines);

// Writes raw bytes the same safe way (temporary file, then rename). Before anything is
// written the file name is checked (CheckFileNameLength), and the temporary files of
// earlier saves of the same target that were killed while they wrote are removed: those
// whose process has ended and that no process holds. A save holds its temporary file
// (flock) until it is renamed.
void WriteFileBytesAtomic(const std::string& path, std::string_view bytes);

// Writes the lines as WriteTextLines does (CP932, CR LF, a temporary file renamed over
// the target), but leaves them to the system's cache instead of waiting for the disk:
// for the result files that every run writes again. SyncFolder then makes the files of
// a folder durable at once.
void WriteTextLinesBuffered(const std::string& path, const std::vector<std::string>& lines);
// The same for lines gathered with AppendTextLine: the line in CP932 and CR LF appended
// to bytes; WriteBytesBuffered writes the bytes as they are.
void AppendTextLine(std::string& bytes, std::string_view line);
void WriteBytesBuffered(const std::string& path, std::string_view bytes);

// Waits until the files written into the folder and its entries are on the disk.
// Raises EFileError naming the folder when that fails.
void SyncFolder(const std::string& folder);

// Raises EFileError when the file name of the path (its last part, counted in the bytes
// it has on disk) is longer than the file system of its folder takes (the limit of the
// nearest existing folder, NAME_MAX where none can be asked); the message names the
// whole file name, its length and the limit.
void CheckFileNameLength(const std::string& path);

// True for the name of a temporary file of a save (never a data set of its own).
bool IsSaveTempName(std::string_view name);

// Splits one line into items:
//  1. blanks (character codes 1..32) are skipped;
//  2. an item starting with a double quote runs to the next lone double quote,
//     a doubled quote inside stands for one, the quotes are removed;
//  3. otherwise an item runs up to the next comma or blank;
//  4. after an item blanks are skipped, then one comma and the blanks after it.
// Two commas in a row give an empty item; a comma at the end gives no item.
std::vector<std::string> SplitCommaText(std::string_view line);

// The text in double quotes with every double quote inside doubled, so that
// SplitCommaText gives the text back.
std::string QuoteItem(std::string_view text);

// The text as one item of comma text: as it is where SplitCommaText gives it back
// unquoted, otherwise quoted (an empty text, a blank, a comma or a double quote).
std::string CommaItem(std::string_view text);
