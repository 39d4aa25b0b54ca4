#pragma once
// A phone page written at its end through a pointer. The lists write some
// fifty pieces per row, most of a few characters: through QString::append
// each would cost more than its characters. The room is made ahead in large
// steps (the page is lengthened to its capacity while it is written), and
// the page takes its real length back when the writing ends.
//
// While an EcriturePage is alive, nothing else touches its page.
//
// A page whose answer goes through the entity step (EncoderEntites) may be
// written through it already, piece by piece: `Entites::Faites`. The
// program's markup (`Litteral`) is most often plain ASCII the step leaves
// as it is (known when compiled); a literal that is not, a value (`Html`) or
// a text of markup that may hold an accent (`Balise`) is converted as it is
// written. The answer then
// leaves that part of the page out of the step (EncoderEntitesHors).

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstring>

namespace remote {

enum class Entites { AVenir, Faites };

// A piece of the program's markup, a u"" literal. Whether it is plain
// ASCII without the quote or the nul (which the entity step leaves as it
// is) is known when compiled: any other is converted as it is written, on
// a page written through the step.
struct Litterale {
  template <std::size_t N>
  consteval Litterale(const char16_t (&texte)[N]) : texte(texte), taille(qsizetype(N - 1)) {
    for (std::size_t i = 0; i + 1 < N; ++i) {
      if (texte[i] >= 0x80 || texte[i] == u'\'' || texte[i] == 0) simple = false;
    }
  }
  const char16_t* texte;
  qsizetype taille;
  bool simple = true;
};

class EcriturePage {
 public:
  explicit EcriturePage(QString& page, Entites entites = Entites::AVenir)
      : m_page(page), m_taille(page.size()), m_entites(entites == Entites::Faites) {
    Agrandir(0);
  }
  ~EcriturePage() { m_page.resize(m_taille); }
  EcriturePage(const EcriturePage&) = delete;
  EcriturePage& operator=(const EcriturePage&) = delete;

  qsizetype Taille() const { return m_taille; }
  // Forgets what was written after `taille` (a block given up).
  void Tronquer(qsizetype taille) { m_taille = std::min(taille, m_taille); }

  // The program's own markup, a u"" literal.
  void Litteral(Litterale balise) {
    if (balise.simple || !m_entites) Texte(QStringView(balise.texte, balise.taille));
    else Balise(QStringView(balise.texte, balise.taille));
  }
  // Markup that may hold accents (a title, a label): converted when the
  // page is written through the entity step.
  void Balise(QStringView texte);
  void Texte(QStringView texte) {
    Place(texte.size());
    Copier(m_debut + m_taille, texte.utf16(), texte.size());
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
  // Most pieces are a few dozen characters: copied by blocks of fixed size
  // (which the compiler writes in place) rather than through a call of
  // memcpy for each; the blocks overlap at the end, never read or write
  // beyond the piece.
  static void Copier(char16_t* vers, const char16_t* depuis, qsizetype n) {
    if (n > 64) {
      std::memcpy(vers, depuis, size_t(n) * sizeof(char16_t));
    } else if (n >= 8) {
      qsizetype i = 0;
      for (; i + 8 <= n; i += 8) std::memcpy(vers + i, depuis + i, 16);
      if (i < n) std::memcpy(vers + n - 8, depuis + n - 8, 16);
    } else if (n >= 4) {
      std::memcpy(vers, depuis, 8);
      std::memcpy(vers + n - 4, depuis + n - 4, 8);
    } else if (n >= 2) {
      std::memcpy(vers, depuis, 4);
      std::memcpy(vers + n - 2, depuis + n - 2, 4);
    } else if (n == 1) {
      *vers = *depuis;
    }
  }
  void OctetUrl(uchar o);

  // A value the entity step may change as a whole (it holds "harset="),
  // converted as the step converts it.
  void HtmlConverti(QStringView valeur);

  QString& m_page;
  char16_t* m_debut = nullptr;
  qsizetype m_taille = 0;
  qsizetype m_capacite = 0;
  bool m_entites = false;
};

}  // namespace remote
