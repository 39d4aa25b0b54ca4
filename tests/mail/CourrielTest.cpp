/*
 * Turns the fields of a CourrielTest into the raw bytes of a mail, headers first, then one text or
 * HTML part, or both between boundaries. Texts in the name and subject headers go through
 * MotEncode, while bodies stay in 8-bit UTF-8.
 */
#include "CourrielTest.h"

namespace {

bool Ascii(const QString& texte) {
  for (QChar c : texte)
    if (c.unicode() > 126) return false;
  return true;
}

QByteArray Partie(const char* type, const QString& contenu) {
  return QByteArray("Content-Type: ") + type + "; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" +
         contenu.toUtf8();
}

}  // namespace

QByteArray MotEncode(const QString& texte) {
  if (Ascii(texte)) return texte.toUtf8();
  return "=?UTF-8?B?" + texte.toUtf8().toBase64() + "?=";
}

// "Name <address>": only the name is encoded.
QByteArray AdresseEncodee(const QString& texte) {
  // Without a chevron (-1), or with one at the very start (0), there is no name to set apart.
  const qsizetype chevron = texte.indexOf(u'<');
  if (chevron <= 0) return MotEncode(texte);
  return MotEncode(texte.left(chevron).trimmed()) + " " + texte.mid(chevron).toUtf8();
}

QByteArray CourrielTest::Octets() const {
  QByteArray o;
  o += "Return-Path: <x@client.fr>\r\n";
  // Tests for null, not empty: an empty sender still writes its header, a null one leaves it out.
  if (!de.isNull()) o += "From: " + AdresseEncodee(de) + "\r\n";
  o += "To: " + AdresseEncodee(a) + "\r\n";
  if (!sujet.isNull()) o += "Subject: " + MotEncode(sujet) + "\r\n";
  if (date.isValid()) o += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
  o += "Message-ID: " + messageId.toLatin1() + "\r\nMIME-Version: 1.0\r\n";
  for (const QString& ligne : entetes) o += ligne.toUtf8() + "\r\n";
  const bool avecTexte = !sansTexte;
  if (!html.isEmpty() && avecTexte) {
    o += "Content-Type: multipart/alternative; boundary=\"limite\"\r\n\r\n--limite\r\n";
    o += Partie("text/plain", texte) + "\r\n--limite\r\n" + Partie("text/html", html) + "\r\n--limite--\r\n";
  } else if (!html.isEmpty()) {
    o += Partie("text/html", html);
  } else {
    o += Partie("text/plain", texte);
  }
  // Done last, so that headers, boundaries and bodies all change together.
  if (finsLF) o.replace("\r\n", "\n");
  return o;
}
