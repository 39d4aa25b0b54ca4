#include "remote/ModSysteme.h"

#include "core/Redirection.h"
#include "core/BaseDonnees.h"
#include "core/Fichiers.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "platform/Environnement.h"
#include "remote/EcriturePage.h"
#include "remote/FormRemote.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace remote {

namespace {

// Error numbers of the records, as the program's logs number them.
constexpr int kErreurCheminIntrouvable = 76;
constexpr int kErreurFichierIntrouvable = 53;

void Terminer() { FormRemote::Instance().DemanderFin(); }

// The folder exists and can be entered: a share that is not mounted, or a
// folder this account may not enter, cannot be reached.
bool DossierAccessible(const QString& dossier) {
  const QFileInfo info(dossier);
  return info.isDir() && info.isExecutable();
}

// The pause before the read-only attempt: the window keeps painting and the
// timers keep ticking, the user's clicks and keys wait.
void Attendre(int millisecondes) {
  if (millisecondes <= 0) return;
  QEventLoop boucle;
  QTimer::singleShot(millisecondes, &boucle, &QEventLoop::quit);
  boucle.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

bool VerifierBase() {
  FormRemote& etat = FormRemote::Instance();
  QCoreApplication::processEvents();

  const QString local = DossierProduit();
  if (local.isEmpty() || !QDir::setCurrent(local)) {
    AfficherMessage(kMessageCheminInaccessible);
    Terminer();
    return false;
  }
  etat.DefinirChemin(local);

  const QString redirection = local + u'/' + kNomRedirection;
  if (QFileInfo::exists(redirection)) {
    const QString dossier = Redirection::Lire(redirection);
    if (!dossier.isEmpty() && !DossierAccessible(dossier)) {
      Logs::LogErreur(QStringLiteral("ModSysteme.VerifierBase"), kErreurCheminIntrouvable,
                      QStringLiteral("Dossier de la base redirigée inaccessible : ") + dossier);
      Terminer();
      return false;
    }
    if (!dossier.isEmpty() && QFileInfo::exists(dossier + u'/' + kNomFichierBase)) etat.DefinirChemin(dossier);
  }

  if (!QFileInfo::exists(etat.BaseDeDonnees())) {
    Logs::LogErreur(QStringLiteral("ModSysteme.VerifierBase"), kErreurFichierIntrouvable,
                    QStringLiteral("Aucune base de données dans le dossier ") + etat.Chemin());
    Terminer();
    return false;
  }

  if (QFileInfo::exists(etat.Chemin() + u'/' + kNomTemoin)) AfficherMessage(kMessageServeurDejaLance);
  return true;
}

std::shared_ptr<Base> OuvrirBase() {
  FormRemote& etat = FormRemote::Instance();
  const QString fichier = etat.BaseDeDonnees();
  ErreurBase erreur;
  std::shared_ptr<Base> base = Base::Ouvrir(fichier, ModeOuverture::LectureEcriture, &erreur);
  if (!base) {
    Attendre(ReglagesBase::Courants().delaiReessaiMs);
    // SQLite answers a write-protected file with a read-only connection:
    // that is this attempt's success.
    base = Base::Ouvrir(fichier, ModeOuverture::LectureSeule, &erreur);
  }
  if (base) {
    etat.BaseOK = QStringLiteral("1");
    return base;
  }

  if (erreur.genre != GenreErreur::EnUsage) {
    AfficherMessage(kMessageBaseIllisible);
    etat.BaseOK = QStringLiteral("0");
    Terminer();
    return nullptr;
  }
  AfficherMessage(kMessageProblemeOuverture + erreur.description);
  const QString local = DossierProduit();
  // Offered for a shared folder only, and never again for the local one.
  if (!Environnement::EstDossierReseau(etat.Chemin()) || QDir(etat.Chemin()) == QDir(local)) return nullptr;
  if (AfficherMessage(kQuestionBaseLocale, 1) != Reponse::Ok) return nullptr;
  etat.DefinirChemin(local);
  return OuvrirBase();
}

std::shared_ptr<Base> BaseDuServeur(bool rouvrir) {
  FormRemote& etat = FormRemote::Instance();
  if (rouvrir) etat.BaseOuverte.reset();
  if (etat.BaseOuverte && etat.BaseOuverte->Fichier() == etat.BaseDeDonnees()) return etat.BaseOuverte;
  etat.BaseOuverte = OuvrirBase();
  return etat.BaseOuverte;
}

bool NumeroNational(QStringView numero, char16_t (&chiffres)[10]) {
  if (numero.size() < 6) return false;
  int taille = 0;
  const auto ajouter = [&](char16_t c) {
    if (taille < 10) chiffres[taille] = c;
    ++taille;
  };
  for (const QChar c : numero) {
    if (c == u' ' || c == u'.' || c == u'-' || c == u'(' || c == u')') continue;
    if (c == u'+') {
      ajouter(u'0');
      ajouter(u'0');
    } else {
      ajouter(c.unicode());
    }
    if (taille > 10) return false;
  }
  return taille == 10 && chiffres[0] == u'0' && chiffres[1] != u'0' &&
         !(chiffres[1] == u'2' && chiffres[2] == u'1' && chiffres[3] == u'2');
}

QStringView PairesNumero(const char16_t (&chiffres)[10], char16_t (&paires)[14]) {
  for (qsizetype i = 0; i < 14; ++i) paires[i] = u' ';
  for (qsizetype i = 0; i < 10; ++i) paires[i + i / 2] = chiffres[i];
  return QStringView(paires, 14);
}

QString FormaterNumero(const QString& numero, short mode, const QString& /*pays*/) {
  if (numero.size() < 6) return numero;
  // The common case, a French national number of ten characters: every
  // rule below would give it back as it is, the display form in five pairs.
  char16_t chiffres[10];
  if (NumeroNational(numero, chiffres)) {
    if (mode == 4) return QStringView(chiffres, 10).toString();
    if (mode != 5) return QStringLiteral("0033") + QStringView(chiffres + 1, 9);
    char16_t paires[14];
    return PairesNumero(chiffres, paires).toString();
  }
  QString n;
  n.reserve(numero.size() + 4);
  for (const QChar c : numero) {
    if (c == u' ' || c == u'.' || c == u'-' || c == u'(' || c == u')') continue;
    if (c == u'+') n += QStringLiteral("00");
    else n += c;
  }

  // A country code typed without 00, followed by the national 0.
  static const char* const kIndicatifsSansZero[][2] = {{"330", "0033"}, {"340", "0034"}, {"320", "0032"},
                                                       {"490", "0049"}, {"860", "0086"}, {"440", "0044"},
                                                       {"410", "0041"}};
  for (const auto& [tape, international] : kIndicatifsSansZero) {
    if (n.startsWith(QLatin1String(tape))) {
      n = QLatin1String(international) + n.mid(3);
      break;
    }
  }
  if (n.startsWith(QLatin1String("352")) || n.startsWith(QLatin1String("212"))) n.prepend(QStringLiteral("00"));
  if (n.startsWith(QLatin1String("0212"))) n.prepend(u'0');
  if (n.startsWith(QLatin1String("213")) || n.startsWith(QLatin1String("216"))) n.prepend(QStringLiteral("00"));
  if (n.startsWith(QLatin1String("00")) && n.size() >= 5 && n.at(4) == u'0') n.remove(4, 1);
  if (n.startsWith(QLatin1String("0021")) && n.size() >= 6 && n.at(5) == u'0') n.remove(5, 1);
  if (n.size() > 10 && !n.startsWith(u'0')) n.prepend(QStringLiteral("00"));
  if (n.startsWith(u'0') && n.size() >= 2 && n.at(1) != u'0') n.remove(0, 1);
  if (n.size() <= 10) n.prepend(QStringLiteral("0033"));

  if (mode == 4) {
    if (n.startsWith(QLatin1String("0033"))) n.replace(0, 4, QStringLiteral("0"));
    return n;
  }
  if (mode != 5) return n;

  static const char* const kAffichage[][2] = {
      {"00330", "0"},          {"0033", "0"},           {"0034", "+34(0)"},       {"0032", "+32(0)"},
      {"0041", "+41(0)"},      {"0044", "+44(0)"},      {"0049", "+49(0)"},       {"0086", "+86(0)"},
      {"00212", "+212(0)"},    {"00213", "+213(0)"},    {"00216", "+216(0)"},     {"00352", "+352(0)"}};
  if (n.startsWith(QLatin1String("00"))) {
    for (const auto& [debut, affiche] : kAffichage) {
      const QLatin1String prefixe(debut);
      if (n.startsWith(prefixe)) {
        n = QLatin1String(affiche) + n.mid(prefixe.size());
        break;
      }
    }
  }
  const qsizetype longueur = n.size();
  if (longueur == 10) {
    // Five pairs: written in place, a contact list formats two per row.
    QString paires(14, u' ');
    for (qsizetype i = 0; i < 10; ++i) paires[i + i / 2] = n.at(i);
    return paires;
  }
  // Groups cut from the end, the head keeping what is left; n stays the
  // length measured before the first cut.
  const auto tete = [&](qsizetype reste) { return n.left(std::max<qsizetype>(0, longueur - reste)); };
  const auto suite = [&](qsizetype depuisFin, qsizetype taille) {
    return n.mid(std::max<qsizetype>(0, longueur - depuisFin), taille);
  };
  if (n.contains(QLatin1String("+41"))) n = tete(7) + u' ' + suite(7, 3) + u' ' + suite(4, 2) + u' ' + suite(2, 2);
  if (n.contains(QLatin1String("+44"))) n = tete(8) + u' ' + suite(8, 4) + u' ' + suite(4, 4);
  if (n.contains(QLatin1String("+49")))
    n = tete(9) + u' ' + suite(9, 3) + u' ' + suite(6, 3) + u' ' + suite(3, 3);
  if (!n.contains(u' ')) n = tete(6) + u' ' + suite(6, 2) + u' ' + suite(4, 2) + u' ' + suite(2, 2);
  if (n.startsWith(QLatin1String("00"))) n.replace(0, 2, QStringLiteral("+"));
  return n;
}

namespace {

// What a character becomes in the answer; nullptr when it stays.
const char* Entite(char16_t c) {
  switch (c) {
    case u'é': return "&eacute;";
    case u'è': return "&egrave;";
    case u'ê': return "&ecirc;";
    case u'à': return "&agrave;";
    case u'â': return "&acirc;";
    case u'ë': return "&euml;";
    case u'€': return "Eur";
    case u'û': return "&ucirc;";
    case u'ù': return "&ugrave;";
    case u'œ': return "oe";
    case u'ô': return "o";
    case u'ï': return "i";
    case u'î': return "i";
    case u'ñ': return "n";
    case u'ç': return "c";
    case u'\u2019': return "&acute;";
    case u'\'': return "&acute;";
    case u'«': return "&laquo;";
    case u'»': return "&raquo;";
    case u'\0': return " ";
    default: return nullptr;
  }
}

// The letter a character reads as once the letters above are simplified,
// for the charset declaration (which the simplification may complete).
char16_t LettreSimple(char16_t c) {
  switch (c) {
    case u'ô': return u'o';
    case u'ï':
    case u'î': return u'i';
    case u'ñ': return u'n';
    case u'ç': return u'c';
    default: return c;
  }
}

constexpr char16_t kCharsetUnicode[] = u"charset=unicode";
constexpr qsizetype kLongueurCharset = sizeof(kCharsetUnicode) / sizeof(char16_t) - 1;

bool CharsetUnicodeEn(const char16_t* texte, qsizetype reste) {
  if (reste < kLongueurCharset) return false;
  for (qsizetype i = 0; i < kLongueurCharset; ++i) {
    if (LettreSimple(texte[i]) != kCharsetUnicode[i]) return false;
  }
  return true;
}

// Whether the character needs a look: the quote, the nul, any character
// beyond ASCII, and a 'c' followed by 'h' that may begin a charset
// declaration (no other letter reads as 'h'). The rest of a page, most of
// it, goes on as it is.
bool ARegarder(const char16_t* texte, qsizetype i, qsizetype taille) {
  const char16_t c = texte[i];
  if (c >= 0x80 || c == u'\'' || c == u'\0') return true;
  return c == u'c' && i + 1 < taille && texte[i + 1] == u'h';
}

// The first character from `i` on that needs a look, `taille` when none;
// eight characters compared at a time where the processor allows it.
qsizetype ProchainARegarder(const char16_t* texte, qsizetype i, qsizetype taille) {
#if defined(__SSE2__)
  const __m128i ascii = _mm_set1_epi16(0x7F);
  const __m128i quote = _mm_set1_epi16(u'\'');
  const __m128i lettreC = _mm_set1_epi16(u'c');
  const __m128i lettreH = _mm_set1_epi16(u'h');
  const __m128i zero = _mm_setzero_si128();
  // The second load reads one character ahead: it stays inside the text.
  for (; i + 9 <= taille; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texte + i));
    const __m128i suivants = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texte + i + 1));
    const __m128i auDela = _mm_cmpeq_epi16(_mm_subs_epu16(v, ascii), zero);  // all ones where c <= 0x7F
    __m128i marques = _mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, zero));
    marques = _mm_or_si128(marques, _mm_and_si128(_mm_cmpeq_epi16(v, lettreC), _mm_cmpeq_epi16(suivants, lettreH)));
    marques = _mm_or_si128(marques, _mm_andnot_si128(auDela, _mm_set1_epi16(-1)));
    const int bits = _mm_movemask_epi8(marques);
    if (bits != 0) return i + __builtin_ctz(unsigned(bits)) / 2;
  }
#endif
  for (; i < taille; ++i) {
    if (ARegarder(texte, i, taille)) return i;
  }
  return taille;
}

}  // namespace

const char* EntitePage(char16_t c) { return Entite(c); }

void EncoderEntites(EcriturePage& ecriture, QStringView texte) {
  const char16_t* debut = texte.utf16();
  const qsizetype taille = texte.size();
  qsizetype copie = 0;  // start of the run not yet copied
  for (qsizetype i = ProchainARegarder(debut, 0, taille); i < taille; i = ProchainARegarder(debut, i + 1, taille)) {
    const char16_t c = debut[i];
    if (c == u'c' || c == u'ç') {
      if (CharsetUnicodeEn(debut + i, taille - i)) {
        ecriture.Texte(QStringView(debut + copie, i - copie));
        ecriture.Litteral(u"charset=iso-8859-1");
        i += kLongueurCharset - 1;
        copie = i + 1;
        continue;
      }
    }
    const char* entite = Entite(c);
    if (!entite) continue;
    ecriture.Texte(QStringView(debut + copie, i - copie));
    ecriture.Ascii(QByteArrayView(entite));
    copie = i + 1;
  }
  ecriture.Texte(QStringView(debut + copie, taille - copie));
}

QString EncoderEntites(const QString& texte) {
  QString resultat;
  resultat.reserve(texte.size() + texte.size() / 8);
  EcriturePage ecriture(resultat);
  EncoderEntites(ecriture, texte);
  return resultat;
}

namespace {

// Whether the step leaves the text as it is.
bool SansEntites(QStringView texte) {
  const char16_t* debut = texte.utf16();
  const qsizetype taille = texte.size();
  for (qsizetype i = ProchainARegarder(debut, 0, taille); i < taille; i = ProchainARegarder(debut, i + 1, taille)) {
    const char16_t c = debut[i];
    if ((c == u'c' || c == u'ç') && CharsetUnicodeEn(debut + i, taille - i)) return false;
    if (Entite(c)) return false;
  }
  return true;
}

}  // namespace

QString EncoderEntitesHors(const QString& texte, qsizetype debut, qsizetype fin) {
  const QStringView vue(texte);
  // Most often the rest is the frame and the closing, which the step leaves
  // as they are: the page itself is the answer, not copied.
  if (SansEntites(vue.left(debut)) && SansEntites(vue.mid(fin))) return texte;
  QString resultat;
  resultat.reserve(texte.size() + (texte.size() - (fin - debut)) / 8);
  EcriturePage ecriture(resultat);
  EncoderEntites(ecriture, vue.left(debut));
  ecriture.Texte(vue.mid(debut, fin - debut));
  EncoderEntites(ecriture, vue.mid(fin));
  return resultat;
}

}  // namespace remote
