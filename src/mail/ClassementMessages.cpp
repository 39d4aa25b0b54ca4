#include "mail/ClassementMessages.h"

#include "core/BaseDonnees.h"
#include "core/Systeme.h"
#include "core/TraitementChaines.h"
#include "mail/MotifsTexte.h"
#include "mail/ReglagesStockage.h"

#include <QLocale>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The lists are written as the design gives them and upper-cased once.
QStringList EnMajuscules(std::initializer_list<const char16_t*> liste) {
  QStringList resultat;
  for (const char16_t* element : liste) resultat << QString::fromUtf16(element).toUpper();
  return resultat;
}

bool ContientUn(const QString& texte, const QStringList& liste) {
  for (const QString& element : liste)
    if (texte.contains(element)) return true;
  return false;
}

// The bits of the texts of liste among those of motifs.
std::uint64_t Masque(const MotifsTexte& motifs, const QStringList& liste) {
  std::uint64_t masque = 0;
  for (const QString& element : liste) masque |= motifs.Bit(element);
  return masque;
}

QString SansApostrophes(QString texte) { return texte.replace(u'\'', u' '); }

// The text with each CR LF as a blank and two passes of "  " -> " ", in one
// pass: a run of k blanks becomes ceil(ceil(k / 2) / 2) blanks.
QString SurUneLigne(const QString& texte) {
  const char16_t* p = reinterpret_cast<const char16_t*>(texte.utf16());
  const qsizetype n = texte.size();
  std::vector<char16_t> resultat;
  resultat.reserve(size_t(n));
  qsizetype blancs = 0;
  const auto vider = [&] {
    resultat.insert(resultat.end(), size_t((((blancs + 1) / 2) + 1) / 2), u' ');
    blancs = 0;
  };
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i];
    if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n') {
      ++blancs;
      ++i;
    } else if (c == u' ') {
      ++blancs;
    } else {
      if (blancs) vider();
      resultat.push_back(c);
    }
  }
  if (blancs) vider();
  return QString(reinterpret_cast<const QChar*>(resultat.data()), qsizetype(resultat.size()));
}

using TraitementChaines::SansBlancs;

// Known senders are never judged as newsletters or spam: the user's own
// address, the firm's, and the addresses of contacts and companies. Nothing
// when the database cannot answer.
std::optional<bool> ExpediteurConnu(const QString& adresse) {
  if (adresse.isEmpty()) return false;
  const ReglagesStockage reglages = ReglagesStockageEnCours();
  if (adresse == reglages.monEmail || adresse == reglages.emailSociete) return true;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return std::nullopt;
  // One statement for both tables, each searched by its index on Email.
  Enregistrements trouve = base->OuvrirEnregistrements(
      QStringLiteral("SELECT 1 FROM Contacts WHERE Email = ?1 UNION ALL SELECT 1 FROM Societes WHERE Email = ?1 LIMIT 1"),
      {adresse});
  if (trouve.Erreur().EstErreur()) return std::nullopt;
  return !trouve.EstFin();
}

// One message under examination: whether its sender is exempt and the spam
// verdict are worked out once, however many rules ask for them.
class Examen {
 public:
  explicit Examen(const MessageRecu& message) : m_message(message) {}
  const MessageRecu& Message() const { return m_message; }
  bool Exempte() {
    if (!m_exempte) {
      const std::optional<bool> connu = ExpediteurConnu(m_message.AdresseExpediteur());
      m_exempte = !connu || *connu;
    }
    return *m_exempte;
  }
  const QString& Spam();

 private:
  const MessageRecu& m_message;
  std::optional<bool> m_exempte;
  std::optional<QString> m_spam;
};

// H (the first five lines) and T (from the eleventh on) of the text cut at
// each CR LF: each line trimmed of its blanks and preceded by one, then its
// apostrophes made blanks, in one pass over the text. The views stay valid
// until the next call on the same thread.
struct Extremites {
  QStringView debut, fin;
};
// majuscules: the lines are upper-cased as they are copied, from a table of
// the characters below 256 that also makes the apostrophe a blank
// (MajusculesSansApostrophe); false, and nothing to read, when a copied
// line holds a character that table does not map.
bool LignesExtremesSansApostrophes(QStringView texte, Extremites& lignes, const char16_t* majuscules = nullptr) {
  thread_local std::vector<char16_t> tamponDebut, tamponFin;
  const char16_t* p = texte.utf16();
  const qsizetype n = texte.size();
  tamponDebut.clear();
  tamponFin.resize(size_t(n) + 1);
  char16_t* fin = tamponFin.data();
  const char16_t* const finDebut = fin;
  const auto copier = [majuscules](char16_t*& cible, const char16_t* a, const char16_t* b) {
    *cible++ = u' ';
    if (!majuscules) {
      for (; a < b; ++a) *cible++ = *a == u'\'' ? u' ' : *a;
      return true;
    }
    for (; a < b; ++a) {
      const char16_t haute = *a < 256 ? majuscules[*a] : 0;
      if (haute == 0) return false;
      *cible++ = haute;
    }
    return true;
  };
  qsizetype position = 0;
  for (int ligne = 0;; ++ligne) {
    qsizetype suite = texte.indexOf(u'\r', position);
    while (suite >= 0 && (suite + 1 >= n || p[suite + 1] != u'\n')) suite = texte.indexOf(u'\r', suite + 1);
    const qsizetype bout = suite < 0 ? n : suite;
    if (ligne <= 4 || ligne >= 10) {
      qsizetype a = position, b = bout;
      while (a < b && p[a] == u' ') ++a;
      while (b > a && p[b - 1] == u' ') --b;
      if (ligne <= 4) {
        const size_t avant = tamponDebut.size();
        tamponDebut.resize(avant + size_t(b - a) + 1);
        char16_t* cible = tamponDebut.data() + avant;
        if (!copier(cible, p + a, p + b)) return false;
      } else {
        // T holds at most the text from its line on plus one blank: room
        // enough in a buffer of the text's size plus one.
        if (!copier(fin, p + a, p + b)) return false;
      }
    }
    if (suite < 0) break;
    position = suite + 2;
  }
  lignes = {QStringView(tamponDebut.data(), qsizetype(tamponDebut.size())), QStringView(finDebut, fin - finDebut)};
  return true;
}

// MajusculesSimples with the apostrophe made a blank: the upper case and the
// blank of LignesExtremesSansApostrophes in one look-up.
const char16_t* MajusculesSansApostrophe() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    const char16_t* simples = MajusculesSimples();
    for (int c = 0; c < 256; ++c) t[size_t(c)] = simples[c] == u'\'' ? u' ' : simples[c];
    return t;
  }();
  return table.data();
}

// The text after a marker up to the end of its line.
QString SuiteDeLigne(const QString& texte, qsizetype position) {
  const qsizetype fin = texte.indexOf(QStringLiteral("\r\n"), position);
  return fin < 0 ? texte.mid(position) : texte.mid(position, fin - position);
}

// A filter header of the form <marker>:<value>: 'SPAM', 'VIRUS' or nothing.
std::optional<QString> VerdictDrapeau(const QString& entetes, QStringView marqueur) {
  const qsizetype position = entetes.indexOf(marqueur);
  if (position < 0) return std::nullopt;
  const QString valeur = SuiteDeLigne(entetes, position + marqueur.size());
  if (valeur.contains(u"VIRUS")) return QStringLiteral("VIRUS");
  if (valeur.contains(u"SPAM")) return QStringLiteral("SPAM");
  return std::nullopt;
}

double Nombre(const QString& valeur) {
  QString v = SansBlancs(valeur);
  v.replace(u',', u'.');
  return QLocale::c().toDouble(v);
}

// ---------------------------------------------------------------------------
// One pass over the whole MIME text for the job-board names (any case) and
// ".ru/" / ".cn/" (lower case only): a mail of a megabyte is read once, not
// once per name. An Aho-Corasick automaton over the letters folded to lower
// case, "-", " ", ".", "/" and everything else.

constexpr int kClasses = 31;  // 26 letters, '-', ' ', '.', '/', other

int Classe(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - u'a';
  if (c >= u'A' && c <= u'Z') return c - u'A';
  switch (c) {
    case u'-': return 26;
    case u' ': return 27;
    case u'.': return 28;
    case u'/': return 29;
    default: return 30;
  }
}

enum Trouvaille : unsigned char { kAucune = 0, kEmploi = 1, kDomaine = 2 };

class Balayeur {
 public:
  Balayeur() {
    for (const char* nom : {"indeed", "pole-emploi", "pole emploi", "viadeo", "linkedin", "linked in", "moncv",
                            "regionjob", "region job", "monster", "doyoubuzz", "apec", "boncoin", "bon-coin",
                            "cadreemploi", "cadre-emploi", "cadre emploi", "centreemploi", "centre-emploi",
                            "centre emploi", "keljob"})
      Ajouter(nom, kEmploi);
    Ajouter(".ru/", kDomaine);
    Ajouter(".cn/", kDomaine);
    Construire();
  }

  // kEmploi as soon as a job board is named; else kDomaine when ".ru/" or
  // ".cn/" occurs in lower case.
  unsigned char Balayer(QStringView texte) const { return Balayer(texte.utf16(), texte.size()); }
  // The raw bytes of a mail give what its MIME text gives: a byte is the
  // character of the same code (Latin-1), and the CR or LF that the CR LF
  // form adds stands beside another CR or LF, a character that no name
  // holds, which leaves the automaton at its start either way.
  unsigned char Balayer(const QByteArray& octets) const {
    return Balayer(reinterpret_cast<const unsigned char*>(octets.constData()), octets.size());
  }

 private:
  // A long text is read in four parts at once, four independent walks of
  // the automaton that the processor overlaps. A walk starts from the root
  // kChauffe characters before its part: the state of the automaton only
  // depends on the last characters read, as many as the longest name, so
  // from its part's first character on it is the state of a walk from the
  // text's start; what it finds before its part belongs to the part before.
  // The walks step through m_pas, where a state is its row's offset and a
  // state with an output carries m_sortie, a bit above every offset: the
  // table is written twice, at 0 and at m_sortie, so that a step is one
  // addition and one load whatever the state, and the four outputs one
  // test.
  template <typename Caractere>
  unsigned char Balayer(const Caractere* p, qsizetype n) const {
    constexpr int kVoies = 4;
    constexpr qsizetype kChauffe = 16;  // longer than every name
    unsigned char trouve = kAucune;
    if (n < 4096) return Parcourir(p, 0, 0, n, trouve) ? static_cast<unsigned char>(kEmploi) : trouve;
    qsizetype position[kVoies], debut[kVoies], fin[kVoies];
    for (int v = 0; v < kVoies; ++v) {
      debut[v] = n / kVoies * v;
      fin[v] = v + 1 == kVoies ? n : n / kVoies * (v + 1);
      position[v] = qMax<qsizetype>(0, debut[v] - kChauffe);
    }
    // Together while every walk has characters left; each one then ends
    // alone.
    qsizetype ensemble = fin[0] - position[0];
    for (int v = 1; v < kVoies; ++v) ensemble = qMin(ensemble, fin[v] - position[v]);
    static_assert(kVoies == 4, "the walks below are written out four times");
    unsigned e[kVoies] = {};
    const std::uint16_t* pas = m_pas.data();
    const unsigned char* classes = m_classes.data();
    const unsigned sortie = m_sortie;
    const Caractere *const p0 = p + position[0], *const p1 = p + position[1], *const p2 = p + position[2],
                           *const p3 = p + position[3];
    for (qsizetype k = 0; k < ensemble; ++k) {
      // The four states stay in registers until one of them has an output.
      unsigned e0 = e[0], e1 = e[1], e2 = e[2], e3 = e[3];
      for (; k < ensemble; ++k) {
        e0 = pas[e0 + Classe8(classes, p0[k])];
        e1 = pas[e1 + Classe8(classes, p1[k])];
        e2 = pas[e2 + Classe8(classes, p2[k])];
        e3 = pas[e3 + Classe8(classes, p3[k])];
        if (((e0 | e1 | e2 | e3) & sortie) != 0) break;
      }
      e[0] = e0, e[1] = e1, e[2] = e2, e[3] = e3;
      if (k == ensemble) break;
      for (int v = 0; v < kVoies; ++v) {
        if ((e[v] & sortie) == 0) continue;
        const qsizetype i = position[v] + k;
        if (i >= debut[v] && Noter(p, i, m_sorties[(e[v] & ~sortie) / kClasses], trouve)) return kEmploi;
      }
    }
    for (int v = 0; v < kVoies; ++v) {
      const qsizetype depuis = position[v] + ensemble;
      const int etat = int((e[v] & ~sortie) / kClasses);
      if (Parcourir(p, etat, qMax(depuis, debut[v]), fin[v], trouve, depuis)) return kEmploi;
    }
    return trouve;
  }


  // The class of a character from m_classes: every character from 128 on is
  // "other", as the table's upper half.
  template <typename Caractere>
  static unsigned Classe8(const unsigned char* classes, Caractere c) {
    if constexpr (sizeof(Caractere) == 1)
      return classes[c];
    else
      return classes[c < 256 ? unsigned(c) : 255u];
  }

  template <typename Caractere>
  int Suivant(int etat, Caractere c) const {
    return m_transitions[etat * kClasses + int(Classe8(m_classes.data(), c))];
  }

  // What the output of the state reached at i adds: true for a job board.
  // ".ru/" and ".cn/" count in lower case only.
  template <typename Caractere>
  static bool Noter(const Caractere* p, qsizetype i, unsigned char sortie, unsigned char& trouve) {
    if (sortie & kEmploi) return true;
    if (i >= 2 && p[i - 1] >= u'a' && p[i - 1] <= u'z' && p[i - 2] >= u'a' && p[i - 2] <= u'z') trouve = kDomaine;
    return false;
  }

  // One walk from etat over [depuis, fin), what is found counted from
  // debut on; true for a job board.
  template <typename Caractere>
  bool Parcourir(const Caractere* p, int etat, qsizetype debut, qsizetype fin, unsigned char& trouve,
                 qsizetype depuis = -1) const {
    if (depuis < 0) depuis = debut;
    for (qsizetype i = depuis; i < fin; ++i) {
      etat = Suivant(etat, p[i]);
      if (m_sorties[etat] != kAucune && i >= debut && Noter(p, i, m_sorties[etat], trouve)) return true;
    }
    return false;
  }

  void Ajouter(const char* motif, unsigned char genre) {
    int etat = 0;
    for (const char* c = motif; *c; ++c) {
      const int k = Classe(static_cast<char16_t>(*c));
      if (m_trie[etat][k] == 0) {
        m_trie.push_back({});
        m_sorties.push_back(kAucune);
        m_trie[etat][k] = static_cast<int>(m_trie.size()) - 1;
      }
      etat = m_trie[etat][k];
    }
    m_sorties[etat] |= genre;
  }

  void Construire() {
    const int n = static_cast<int>(m_trie.size());
    m_transitions.assign(static_cast<size_t>(n) * kClasses, 0);
    std::vector<int> repli(n, 0);
    std::vector<int> file;
    for (int k = 0; k < kClasses; ++k) {
      const int s = m_trie[0][k];
      m_transitions[k] = s;
      if (s) file.push_back(s);
    }
    for (size_t tete = 0; tete < file.size(); ++tete) {
      const int e = file[tete];
      m_sorties[e] |= m_sorties[repli[e]];
      for (int k = 0; k < kClasses; ++k) {
        const int s = m_trie[e][k];
        if (s) {
          repli[s] = m_transitions[repli[e] * kClasses + k];
          file.push_back(s);
          m_transitions[e * kClasses + k] = s;
        } else {
          m_transitions[e * kClasses + k] = m_transitions[repli[e] * kClasses + k];
        }
      }
    }
    // The output bit: the first power of two above every row's end.
    m_sortie = 1;
    while (m_sortie < m_transitions.size()) m_sortie *= 2;
    if (2 * m_sortie > 65536) qFatal("Balayeur : trop de noms pour une table de 16 bits");
    m_pas.assign(2 * size_t(m_sortie), 0);
    for (size_t k = 0; k < m_transitions.size(); ++k) {
      const int suivant = m_transitions[k];
      const unsigned valeur = unsigned(suivant * kClasses) | (m_sorties[size_t(suivant)] != kAucune ? m_sortie : 0);
      m_pas[k] = m_pas[m_sortie + k] = std::uint16_t(valeur);
    }
  }

  std::vector<std::array<int, kClasses>> m_trie{std::array<int, kClasses>{}};
  std::vector<unsigned char> m_sorties{kAucune};
  std::vector<int> m_transitions;
  // m_transitions as row offsets, m_sortie on a state with an output; the
  // same table again from m_sortie on.
  std::vector<std::uint16_t> m_pas;
  unsigned m_sortie = 0;
  // The class of each character below 256, read without a test of a
  // static's initialisation at each character.
  std::array<unsigned char, 256> m_classes = [] {
    std::array<unsigned char, 256> t{};
    for (int k = 0; k < 256; ++k) t[size_t(k)] = static_cast<unsigned char>(k < 128 ? Classe(static_cast<char16_t>(k)) : 30);
    return t;
  }();
};

// The first 30000 characters of the decoded text are all that NormaliserTexte
// keeps: decode a prefix long enough to give them (and a margin, so that no
// sequence cut at the end of the prefix reaches them), never the whole mail.
constexpr qsizetype kGarde = 30000 + 256;  // NormaliserTexte keeps 30000
constexpr qsizetype kPremierPrefixe = 32768;

QString DecoderDebut(QStringView texte, qsizetype longueur = kPremierPrefixe) {
  while (true) {
    if (longueur >= texte.size()) return Systeme::DecoderEntites(texte.toString());
    const QString decode = Systeme::DecoderEntites(texte.left(longueur).toString());
    if (decode.size() >= kGarde) return decode;
    longueur *= 2;
  }
}

// DecoderDebut(message.TexteMime()) with the prefixes taken from the raw
// bytes while they are shorter than the mail (the MIME text is at least as
// long as the bytes).
QString DecoderDebut(const MessageRecu& message) {
  qsizetype longueur = kPremierPrefixe;
  for (; longueur < message.Brut().size(); longueur *= 2) {
    const QString decode = Systeme::DecoderEntites(message.DebutTexteMime(longueur));
    if (decode.size() >= kGarde) return decode;
  }
  // The whole text is decoded as the message holds it, without a copy.
  const QString texteMime = message.TexteMime();
  if (longueur >= texteMime.size()) return Systeme::DecoderEntites(texteMime);
  return DecoderDebut(texteMime, longueur);
}

// The verdict of the keywords of the decoded beginning, once no job board
// or foreign domain decided it.
QString VerdictDesMots(const QString& decode);

}  // namespace

QString EstRetourNonDistribue(const MessageRecu& message) {
  const QString s = SansApostrophes(message.Sujet().toUpper());
  const bool postmaster = message.AdresseExpediteur().toUpper().contains(u"POSTMASTER");
  struct Motif {
    const char* texte;
    bool postmasterSeulement;
  };
  for (const Motif m : {Motif{"UNDELIVERED MAIL", false}, Motif{"DELIVERY STATUS NOTIFICATION", false},
                        Motif{"RETURNED MAIL", true}, Motif{"UNDELIVERABLE", true}}) {
    if (!s.contains(QLatin1String(m.texte))) continue;
    if (!m.postmasterSeulement || postmaster) return QStringLiteral("A/R");
  }
  return QString();
}

namespace {

QString NewsletterDe(Examen& examen) {
  const MessageRecu& message = examen.Message();
  if (examen.Exempte()) return QString();
  static const QStringList kAdresse = EnMajuscules({u"@NEWS.", u"newsletter.", u"@MIX.", u"bookers.", u"bonplan.",
                                                   u"bonplans.", u"bonsplan.", u"bonsplans.", u"lettre."});
  static const QStringList kLocal = EnMajuscules({u"NEWS", u"newsletter", u"newslettre", u"email", u"bookers",
                                                 u"bonplan", u"bonplans", u"bonsplan", u"bonsplans", u"lettre"});
  static const QStringList kSujet =
      EnMajuscules({u" NEWS ", u"NEWSLETTER", u"LETTRE D INFORMATION", u"NEWS LETTER", u"NEWSLETTRE"});
  static const QStringList kDesinscription = EnMajuscules(
      {u"ne s affiche pas", u"ne voyez pas ce ", u"ne s affiche pas correctement", u"à visualiser ce",
       u"Afficher la version web", u"consultez-le en ligne", u"consulter en ligne", u"version en ligne",
       u"vous ne pouvez pas lire", u"des difficultés pour visualiser", u"vous êtes inscrit", u"vous êtes abonné",
       u"vous désinscrire", u"cesser de recevoir", u"désinscription", u"loi informatique et libertés du 06 Janvier 1978",
       u"article 34 de la loi 78-17", u"informatique et liberté", u"informatique, aux fichiers et aux liberté",
       u"ne désire plus recevoir", u"vous ne souhaitez pas recevoir",
       u"ne plus bénéficier de nos propositions commerciales", u"vous ne souhaitez plus recevoir",
       u"message commercial", u"email commercial", u"ne plus recevoir"});
  static const QStringList kAbonnement = EnMajuscules({u"cette newsletter", u"en tant qu abonné", u"vous êtes abonné",
                                                      u"vous désabonner", u"annuler votre abonnement"});

  const QString adresse = message.AdresseExpediteur().toUpper();
  if (ContientUn(adresse, kAdresse)) return QStringLiteral("NEWS");
  const qsizetype arobase = adresse.indexOf(u'@');
  if (ContientUn(arobase < 0 ? adresse : adresse.left(arobase), kLocal)) return QStringLiteral("NEWS");
  if (ContientUn(SansApostrophes(message.Sujet().toUpper()), kSujet)) return QStringLiteral("NEWS");

  // The end lines are upper-cased as they are cut; the whole body only when
  // a line holds a character the table does not map, or when it is read
  // below.
  const QString texteCorps = message.TexteCorps();
  QString corps;
  Extremites lignes;
  if (!LignesExtremesSansApostrophes(texteCorps, lignes, MajusculesSansApostrophe())) {
    corps = Majuscules(texteCorps);
    (void)LignesExtremesSansApostrophes(corps, lignes);
  }
  // Each text is read once for all the phrases of its list.
  static const MotifsTexte desinscription(kDesinscription);
  static const MotifsTexte abonnement(kAbonnement);
  const bool c1 = desinscription.Trouves(lignes.debut) != 0;
  const bool d = desinscription.Trouves(lignes.fin) != 0;
  // Without an unsubscribe phrase at either end the verdict is '' whatever
  // the subscription phrases: the whole body is then not read for them.
  if (!c1 && !d) return QString();
  if (corps.isNull()) corps = Majuscules(texteCorps);
  const bool c2 = abonnement.Trouves(SansApostrophes(SurUneLigne(corps))) != 0;
  if (c2 && (c1 || d)) return QStringLiteral("NEWS");
  if (!c2 && c1 != d) return examen.Spam();
  return QString();
}

QString SpamDe(Examen& examen) {
  const MessageRecu& message = examen.Message();
  if (examen.Exempte()) return QString();
  QString e = Majuscules(message.Entetes());
  e.replace(u'=', u':');
  e.remove(u' ');
  for (QStringView marqueur : {QStringView(u"SPAMSTATE:"), QStringView(u"SPAMFLAG:")})
    if (std::optional<QString> verdict = VerdictDrapeau(e, marqueur)) return *verdict;
  if (const qsizetype position = e.indexOf(u"SPAMTAG:"); position >= 0 && e.mid(position + 8, 3) == u"YES")
    return QStringLiteral("SPAM");
  if (e.contains(u"SPAMSCORE") || e.contains(u"SPAMLEVEL")) {
    const double seuil = LireSeuilSpam(e);
    if (seuil > 0 && LireScoreSpam(e) >= seuil) return QStringLiteral("SPAM");
  }
  if (SansApostrophes(message.Sujet().toUpper()).contains(u"SPAM")) return QStringLiteral("SPAM");
  return ClasserMessage(message);
}

const QString& Examen::Spam() {
  if (!m_spam) m_spam = SpamDe(*this);
  return *m_spam;
}

}  // namespace

QString EstNewsletter(const MessageRecu& message) {
  Examen examen(message);
  return NewsletterDe(examen);
}

QString EstSpam(const MessageRecu& message) {
  Examen examen(message);
  return examen.Spam();
}

QString VerdictDesFiltres(const MessageRecu& message) {
  if (QString type = EstRetourNonDistribue(message); !type.isEmpty()) return type;
  Examen examen(message);
  if (QString type = NewsletterDe(examen); !type.isEmpty()) return type;
  return examen.Spam();
}

namespace {

const Balayeur& LeBalayeur() {
  static const Balayeur balayeur;
  return balayeur;
}

}  // namespace

QString ClasserMessage(QStringView texteMime) {
  const unsigned char trouve = LeBalayeur().Balayer(texteMime);
  if (trouve == kEmploi) return QString();
  if (trouve == kDomaine) return QStringLiteral("SPAM");
  return VerdictDesMots(DecoderDebut(texteMime));
}

QString ClasserMessage(const MessageRecu& message) {
  const unsigned char trouve = LeBalayeur().Balayer(message.Brut());
  if (trouve == kEmploi) return QString();
  if (trouve == kDomaine) return QStringLiteral("SPAM");
  return VerdictDesMots(DecoderDebut(message));
}

namespace {

QString VerdictDesMots(const QString& decode) {
  static const QString kMarque = QStringLiteral("ORIGINAL MESSAGE HEADERS");
  QString n = TraitementChaines::NormaliserTexte(decode);

  static const QStringList kAccuses{
      QStringLiteral("LU LE "),           QStringLiteral("MESSAGE A ETE REMIS"), QStringLiteral("ADDRESS REJECTED"),
      QStringLiteral("USER UNKNOWN"),     QStringLiteral("WAS READ"),            QStringLiteral("ACCUSE DE RECEPTION"),
      QStringLiteral("DELIVERY HAS FAILED"), QStringLiteral("DELIVERY FAILED"),  QStringLiteral("S EST AFFICHE"),
      QStringLiteral("MAILBOX UNAVAILABLE"), QStringLiteral("UNROUTEABLE ADDRESS"),
      QStringLiteral("COULD NOT BE DELIVERED"), QStringLiteral("JE SUIS ABSENT")};
  static const QStringList kIndesirables{
      QStringLiteral("NOREPLY"),       QStringLiteral("MESSAGE ENVOYE AVEC"), QStringLiteral("PHARMA"),
      QStringLiteral("UNSUBSCRIB"),    QStringLiteral("TRACKING"),            QStringLiteral("NOREPLAY"),
      QStringLiteral("CLIQUEZ ICI"),   QStringLiteral("SE DESINSCRIRE"),      QStringLiteral("PLUS RECEVOIR"),
      QStringLiteral("ME DESABONNER"), QStringLiteral("ME RETIRER"),          QStringLiteral("UNDISCLOSED"),
      QStringLiteral("DESABONNEMENT"), QStringLiteral("INFORMATIQUE ET LIBERTE")};
  static const QStringList kPhrases{
      QStringLiteral("NEWSLETTER"),     QStringLiteral("LETTRE D"),       QStringLiteral("CANDIDATURE"),
      QStringLiteral("A SOUHAITE VOUS ENVOYER"), QStringLiteral("VIADEO RECRUITER"),
      QStringLiteral(" SI CE MESSAGE N"), QStringLiteral(" SI VOUS N ARRIVEZ PAS A LIRE "),
      QStringLiteral(" THE "),          QStringLiteral(" YOU "),          QStringLiteral(" YOUR "),
      QStringLiteral(" RU "),           QStringLiteral(" RU/"),           QStringLiteral("CLIQUER ICI"),
      QStringLiteral("APEC")};
  // The normalised text is read once for every phrase of the rules below and
  // the marker of a returned mail's copy, after which nothing counts: only
  // when the marker is there is the text cut and read again.
  static const MotifsTexte motifs(kPhrases + kAccuses + kIndesirables + QStringList{kMarque});
  static const std::uint64_t accuses = Masque(motifs, kAccuses);
  static const std::uint64_t indesirables = Masque(motifs, kIndesirables);
  static const std::uint64_t marque = motifs.Bit(kMarque);
  std::uint64_t trouves = motifs.Trouves(n);
  if ((trouves & marque) != 0) {
    n.truncate(n.indexOf(kMarque) + 1);
    trouves = motifs.Trouves(n);
  }
  trouves &= ~marque;
  const auto a = [&](const char16_t* phrase) { return (trouves & motifs.Bit(QStringView(phrase))) != 0; };

  if ((a(u"NEWSLETTER") || a(u"LETTRE D")) && !a(u"CANDIDATURE")) return QStringLiteral("NEWS");
  if ((trouves & accuses) != 0 && n.size() < 18000) return QStringLiteral("A/R");
  if (a(u"A SOUHAITE VOUS ENVOYER") || a(u"VIADEO RECRUITER")) return QString();

  const bool indesirable = a(u" SI CE MESSAGE N") || a(u" SI VOUS N ARRIVEZ PAS A LIRE ") ||
                           ((a(u" THE ") || a(u" YOU ") || a(u" YOUR ")) && (a(u" RU ") || a(u" RU/"))) ||
                           (a(u"CLIQUER ICI") && !a(u"APEC")) || (trouves & indesirables) != 0;
  return indesirable ? QStringLiteral("SPAM") : QString();
}

}  // namespace

double LireScoreSpam(const QString& entetes) {
  for (const QString& ligne : entetes.split(QStringLiteral("\r\n"))) {
    const QString majuscules = ligne.toUpper();
    const QString apres = SansBlancs(ligne.mid(ligne.indexOf(u':') + 1));
    if (majuscules.contains(u"SPAMSCORE:") && EstNombre(apres)) return Nombre(apres);
    if (majuscules.contains(u"SPAMLEVEL:")) return static_cast<double>(apres.size());
  }
  return 0;
}

double LireSeuilSpam(const QString& entetes) {
  for (const QString& ligne : entetes.split(QStringLiteral("\r\n"))) {
    const QString majuscules = ligne.toUpper();
    for (QStringView marqueur : {QStringView(u"REQUIRED:"), QStringView(u"THRESHOLD:")}) {
      const qsizetype position = majuscules.indexOf(marqueur);
      if (position < 0) continue;
      QString valeur = SansBlancs(ligne.mid(position + marqueur.size()));
      while (!valeur.isEmpty() && !EstNombre(valeur)) valeur.chop(1);
      if (!valeur.isEmpty()) return Nombre(valeur);
    }
  }
  return 0;
}

bool EstNombre(const QString& valeur) {
  QString v = valeur.trimmed();
  if (v.isEmpty()) return false;
  v.replace(u',', u'.');
  bool ok = false;
  const double nombre = QLocale::c().toDouble(v, &ok);
  return ok && std::isfinite(nombre);
}
