#pragma once
// Header texts of received mail: the encoded-words of a Subject or of a
// display name ("=?charset?B?...?=", "=?charset?Q?...?="), and the charset
// names mail programs write.
//
// GMime 3.2.13 decodes a run of adjacent base64 words that each end in
// padding as the first word alone ("MySurvey" for a whole subject), so the
// received message decodes those two headers here, from GMime's raw value.

#include <QByteArray>
#include <QString>

namespace CourrierRecu {

// g_mime_init once for the process.
void InitialiserGMime();

// The text of a header value as written in the mail (folding allowed):
// every encoded-word decoded on its own charset, the white space between
// two adjacent encoded-words dropped, the words of one charset joined before
// conversion (a character may be cut between two words); text outside the
// words, and words of an unknown charset, read as UTF-8 when they are UTF-8,
// else as Windows-1252. Trimmed.
QString DecoderMotsEncodes(const QByteArray& valeur);

// The display name of the first address of an address header's raw value
// (a group's name for a group), decoded as above; a null string when that
// address has no "name <address>" form (a bare address, a name in a
// comment), for GMime's reading to stand.
QString NomPremiereAdresse(const QByteArray& valeur);

// octets converted from the charset a mail declares, its name taken through
// GMime's aliases ("ks_c_5601-1987" is EUC-KR, "iso-8859-8-i" ISO-8859-8)
// and ours for the names neither GMime nor the system's iconv knows
// ("x-sjis", "x-mac-roman"); a null string when the charset is unknown or
// the bytes are not of it.
QString ConvertirDepuisJeu(const QByteArray& octets, const QByteArray& jeu);

}  // namespace CourrierRecu
