#pragma once
// A phone page written at its end through a pointer. The lists write some
// fifty pieces per row, most of a few characters: through QString::append
// each would cost more than its characters. The room is made ahead in large
// steps (the page is lengthened to its capacity while it is written), and
// the page takes its real length back when the writing ends.
//
// While an EcriturePage is alive, nothing else touches its page.

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstring>

namespace remote {

class EcriturePage {
 public:
  explicit EcriturePage(QString& page) : m_page(page), m_taille(page.size()) { Agrandir(0); }
  ~EcriturePage() { m_page.resize(m_taille); }
  EcriturePage(const EcriturePage&) = delete;
  EcriturePage& operator=(const EcriturePage&) = delete;

  qsizetype Taille() const { return m_taille; }
  // Forgets what was written after `taille` (a block given up).
  void Tronquer(qsizetype taille) { m_taille = std::min(taille, m_taille); }

  // The program's own markup, a u"" literal.
  template <std::size_t N>
  void Litteral(const char16_t (&texte)[N]) {
    Texte(QStringView(texte, qsizetype(N - 1)));
  }
  void Texte(QStringView texte) {
    Place(texte.size());
    std::memcpy(m_debut + m_taille, texte.utf16(), size_t(texte.size()) * sizeof(char16_t));
    m_taille += texte.size();
  }
  void Caractere(char16_t c) {
    Place(1);
    m_debut[m_taille++] = c;
  }
  // Bytes below 0x80, each the character of its code.
  void Ascii(QByteArrayView octets) {
    Place(octets.size());
    for (const char o : octets) m_debut[m_taille++] = char16_t(uchar(o));
  }
  void Nombre(qint64 n);

  // TexteHtml of the value: & < > " as their entities, Q as "&#81;".
  void Html(QStringView valeur);
  // The same of the engine's UTF-8 text, plain ASCII read as it is.
  void Html(QByteArrayView utf8);
  // ValeurUrl of the value: its UTF-8 percent-encoded but the unreserved
  // characters, Q encoded too.
  void Url(QStringView valeur);
  void Url(QByteArrayView utf8);

 private:
  void Place(qsizetype n) {
    if (m_taille + n > m_capacite) Agrandir(n);
  }
  void Agrandir(qsizetype n);
  void OctetUrl(uchar o);

  QString& m_page;
  char16_t* m_debut = nullptr;
  qsizetype m_taille = 0;
  qsizetype m_capacite = 0;
};

}  // namespace remote
