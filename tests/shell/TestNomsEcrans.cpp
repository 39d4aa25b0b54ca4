// The names each folder gives of its screens: every registered screen offers
// what its folder's header says, and reaching a name that a loaded screen
// does not offer is logged and answered as a failure.

#include "DemarrageTest.h"
#include "agenda/NomsAgenda.h"
#include "automation/NomsAutomation.h"
#include "companies/NomsSocietes.h"
#include "core/BoitesEcrans.h"
#include "core/Ecrans.h"
#include "core/Fenetres.h"
#include "import/NomsImport.h"
#include "mail/NomsMail.h"
#include "reporting/NomsRapports.h"
#include "sales/NomsVentes.h"
#include "settings/NomsParametres.h"
#include "shell/NomsShell.h"
#include "sync/NomsSync.h"
#include "templates/NomsModeles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>
#include <span>

namespace {

// One line per folder's header of names.
const std::span<const Fenetres::Contrat> kContrats[] = {
    Ecrans::Contrats,       NomsShell::Contrats, NomsSocietes::Contrats, NomsAgenda::Contrats, NomsParametres::Contrats,
    NomsRapports::Contrats, NomsVentes::Contrats, NomsImport::Contrats, NomsMail::Contrats, NomsModeles::Contrats,
    NomsAutomation::Contrats, NomsSync::Contrats,
};

// The folder of src/ whose header is each line above.
const char* const kDossiers[] = {"core",      "shell", "companies", "agenda", "settings",   "reporting",
                                 "sales",     "import", "mail",     "templates", "automation", "sync"};
// DossiersDesBoites pairs the two arrays by index. This check compares only their lengths, so a
// new folder must be added at the same position in both, or its boxes will be credited to another
// folder.
static_assert(std::size(kDossiers) == std::size(kContrats));

class NomsEcransTest : public DemarrageTest {
 protected:
  // The base is created before a test loads any screen. If that fails, the assertion stops the
  // test before its body runs.
  void SetUp() override {
    DemarrageTest::SetUp();
    ASSERT_TRUE(NouvelleBase());
  }
};

// Every missing name is reported in one run.
TEST_F(NomsEcransTest, ChaqueEcranEnregistreOffreLesNomsDeSonDossier) {
  for (const auto& contrats : kContrats) {
    for (const Fenetres::Contrat& contrat : contrats) {
      const QString ecran = QString::fromUtf8(contrat.ecran);
      EXPECT_TRUE(Fenetres::EstEnregistree(ecran)) << contrat.ecran;
      // Only registered names are loaded. An unregistered screen therefore gives two failed
      // expectations, and the walk goes on to the next contract.
      const QWidget* fenetre = Fenetres::EstEnregistree(ecran) ? Fenetres::Charger(ecran) : nullptr;
      EXPECT_NE(fenetre, nullptr) << contrat.ecran;
      if (!fenetre) continue;
      for (const char* methode : contrat.methodes) EXPECT_TRUE(Fenetres::OffreMethode(fenetre, methode)) << contrat.ecran << '.' << methode;
      for (const char* propriete : contrat.proprietes)
        EXPECT_TRUE(Fenetres::OffrePropriete(fenetre, propriete)) << contrat.ecran << '.' << propriete;
      for (const char* boite : contrat.boites) EXPECT_TRUE(Fenetres::OffreBoite(fenetre, boite)) << contrat.ecran << '.' << boite;
      // A box array is listed by its base name and checked through its first element: an entry
      // "Texte" is looked up as "Texte0". The other elements are not checked.
      for (const char* tableau : contrat.tableaux) {
        const QByteArray premiere = QByteArray(tableau) + '0';
        EXPECT_TRUE(Fenetres::OffreBoite(fenetre, premiere.constData())) << contrat.ecran << '.' << premiere.constData();
        // findChild searches the whole tree of children by object name. If the box is missing, the
        // && below fails each property expectation without dereferencing a null pointer.
        const QObject* boite = fenetre->findChild<QObject*>(QString::fromLatin1(premiere));
        for (const char* propriete : contrat.proprietesTableaux)
          EXPECT_TRUE(boite && Fenetres::OffrePropriete(boite, propriete)) << contrat.ecran << '.' << premiere.constData() << '.' << propriete;
      }
    }
  }
}

// A header of names read as text: each screen's namespace, its constants
// and what its lists hold.
struct EcranDuFichier {
  // The namespace's name, compared later with the names in the folder's Contrats list.
  QString nom;
  // The constants declared in the namespace, except Nom.
  QStringList constantes;
  // Every word found between the braces of the screen's lists, whichever list it came from.
  QStringList listees;
};

// Returns the screens found in one header and adds to contrats the screens that its Contrats list
// names. The parsing is purely textual, so it depends on the headers' layout: each namespace opens
// at the start of a line and closes with a comment repeating its name.
QList<EcranDuFichier> LireEnTete(const QString& chemin, QStringList& contrats) {
  QFile fichier(chemin);
  EXPECT_TRUE(fichier.open(QIODevice::ReadOnly)) << qPrintable(chemin);
  const QString texte = QString::fromUtf8(fichier.readAll());
  // MultilineOption makes ^ and $ match at each line rather than only at the ends of the text.
  static const QRegularExpression kNamespace(QStringLiteral(R"(^namespace (\w+) \{$)"), QRegularExpression::MultilineOption);
  static const QRegularExpression kFin(QStringLiteral(R"(^\}  // namespace (\w+)$)"), QRegularExpression::MultilineOption);
  static const QRegularExpression kConstante(QStringLiteral(R"(inline constexpr char (\w+)\[\] = ")"));
  // The second group is the text between the braces. [^}] also matches line breaks, so a list may
  // run over several lines, but it ends at the first closing brace.
  static const QRegularExpression kListe(QStringLiteral(R"(inline constexpr const char\* (Methodes|Proprietes|Boites|Tableaux|ProprietesTableaux)\[\] = \{([^}]*)\})"));
  static const QRegularExpression kContrats(QStringLiteral(R"(inline constexpr Fenetres::Contrat Contrats\[\] = \{([^}]*)\})"));
  static const QRegularExpression kMot(QStringLiteral(R"(\w+)"));
  QList<EcranDuFichier> ecrans;
  for (auto debut = kNamespace.globalMatch(texte); debut.hasNext();) {
    const QRegularExpressionMatch d = debut.next();
    const QString nom = d.captured(1);
    // Stays at -1 when no closing line bears the namespace's name. The body is then read to the
    // end of the text, since mid takes a length of -1 as "the rest".
    qsizetype fin = -1;
    // The search starts after the opening line and compares names, so the closing lines of nested
    // namespaces are passed over.
    for (auto f = kFin.globalMatch(texte, d.capturedEnd()); f.hasNext();) {
      const QRegularExpressionMatch m = f.next();
      if (m.captured(1) == nom) {
        fin = m.capturedStart();
        break;
      }
    }
    const QString corps = texte.mid(d.capturedEnd(), fin < 0 ? -1 : fin - d.capturedEnd());
    // A screen's namespace names the screen; the folder's own holds others.
    if (!corps.contains(QStringLiteral("inline constexpr char Nom[]")) || corps.contains(QRegularExpression(QStringLiteral(R"(^namespace \w+ \{$)"), QRegularExpression::MultilineOption)))
      continue;
    EcranDuFichier ecran{nom, {}, {}};
    for (auto c = kConstante.globalMatch(corps); c.hasNext();) {
      const QString constante = c.next().captured(1);
      // Nom is the screen's own name, not one of its members, so it is not expected in a list.
      if (constante != u"Nom") ecran.constantes << constante;
    }
    for (auto l = kListe.globalMatch(corps); l.hasNext();)
      for (auto mot = kMot.globalMatch(l.next().captured(2)); mot.hasNext();) ecran.listees << mot.next().captured(0);
    ecrans << ecran;
  }
  // The list is cut into words: "{A::Contrat, B::Contrat}" gives A, Contrat, B, Contrat, and
  // dropping Contrat leaves the screens A and B.
  for (auto c = kContrats.globalMatch(texte); c.hasNext();)
    for (auto mot = kMot.globalMatch(c.next().captured(1)); mot.hasNext();) {
      const QString m = mot.next().captured(0);
      if (m != u"Contrat") contrats << m;
    }
  return ecrans;
}

// What the test above walks is every constant: each name of a header lies
// in one of its screen's lists, and each screen in its folder's list.
TEST_F(NomsEcransTest, ChaqueConstanteDesEnTetesEstDansUneListe) {
  // QStringLiteral accepts only a literal, so the build must define this macro as a quoted path.
  const QString sources = QStringLiteral(BRENNIX_SOURCES);
  // Ecrans.h does not match the Noms*.h pattern, so it is put in the list by hand.
  QStringList entetes{sources + QStringLiteral("/core/Ecrans.h")};
  for (const QString& dossier : QDir(sources).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    for (const QString& fichier : QDir(sources + u'/' + dossier).entryList({QStringLiteral("Noms*.h")}, QDir::Files))
      entetes << sources + u'/' + dossier + u'/' + fichier;
  // Ties the headers on disk to the table above: a folder that gains a names header without a line
  // in kContrats fails here.
  EXPECT_EQ(entetes.size(), qsizetype(std::size(kContrats)));
  for (const QString& entete : entetes) {
    QStringList contrats;
    const QList<EcranDuFichier> ecrans = LireEnTete(entete, contrats);
    // If a header's layout changed and the expressions no longer matched, the loops below would
    // run zero times and the test would pass without checking anything.
    EXPECT_FALSE(ecrans.isEmpty()) << qPrintable(entete);
    for (const EcranDuFichier& ecran : ecrans) {
      EXPECT_TRUE(contrats.contains(ecran.nom)) << qPrintable(QFileInfo(entete).fileName() + u' ' + ecran.nom);
      for (const QString& constante : ecran.constantes)
        EXPECT_TRUE(ecran.listees.contains(constante))
            << qPrintable(QFileInfo(entete).fileName() + u' ' + ecran.nom + QStringLiteral("::") + constante);
    }
  }
}

TEST_F(NomsEcransTest, UneMethodeHeriteeEstTrouvee) {
  QWidget* principale = Fenetres::Charger(NomsShell::Principale::Nom);
  // The window is shown first, so that finding it hidden afterwards proves the call took effect.
  principale->show();
  EXPECT_TRUE(Fenetres::Appeler(NomsShell::Principale::Nom, NomsShell::Principale::Cacher));
  EXPECT_FALSE(principale->isVisible());
  EXPECT_TRUE(JournalErreurs().isEmpty()) << qPrintable(JournalErreurs());
}

TEST_F(NomsEcransTest, UnNomMalOrthographieEstJourneliseEtRefuse) {
  // The screen must be loaded: on an unloaded one the same calls fail without writing to the log,
  // as the next test shows.
  Fenetres::Charger(NomsSocietes::FormProspect::Nom);
  EXPECT_FALSE(Fenetres::Appeler(NomsSocietes::FormProspect::Nom, "AfficherItme(int)", 3));
  // The method exists but takes an int. Calling it without the argument fails like an unknown
  // name, and the log gives the full signature, AfficherItem(int).
  EXPECT_FALSE(Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem));
  EXPECT_FALSE(Fenetres::LirePropriete(NomsSocietes::FormProspect::Nom, "Numero").isValid());
  EXPECT_FALSE(Fenetres::EcrirePropriete(NomsSocietes::FormProspect::Nom, "Numero", 3));
  EXPECT_FALSE(BoitesEcrans::Ecrire(Fenetres::Instance(NomsSocietes::FormProspect::Nom), QStringLiteral("RaisonSocial"), QStringLiteral("x")));
  const QString journal = JournalErreurs();
  EXPECT_TRUE(journal.contains(QStringLiteral("FormProspect n'offre pas la méthode AfficherItme(int)"))) << qPrintable(journal);
  EXPECT_TRUE(journal.contains(QStringLiteral("FormProspect n'offre pas la méthode AfficherItem(int)")));
  EXPECT_TRUE(journal.contains(QStringLiteral("FormProspect n'offre pas la propriété Numero")));
  EXPECT_TRUE(journal.contains(QStringLiteral("FormProspect n'offre pas la boîte RaisonSocial")));
}

TEST_F(NomsEcransTest, UnEcranQuiNEstPasChargeNeFaitRienSansRienJourneliser) {
  // The names here come from the header and are correct, so the failure comes only from the screen
  // not being loaded.
  EXPECT_FALSE(Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::InitListe));
  EXPECT_FALSE(Fenetres::EcrirePropriete(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::Num, 3));
  EXPECT_TRUE(JournalErreurs().isEmpty());
}

}  // namespace

namespace {

// A screen or a box named by a literal where the names header should be used.
struct NomLitteral {
  // The path as the caller gave it; the scan of the sources passes it relative to their root.
  QString fichier;
  // Counted from 1, at the start of the call.
  int ligne;
  QString nom;
};

// The arguments of the call whose parenthesis closes after debut, as written.
QStringList Arguments(const QString& texte, qsizetype debut) {
  // Starting with one empty string keeps last() valid from the first character. A call without
  // arguments therefore returns one empty string, not an empty list.
  QStringList arguments{QString()};
  // debut lies just past the opening parenthesis, so the depth is already 1. Commas separate
  // arguments only at that depth: "a, f(b, c))" gives "a" and "f(b, c)".
  int profondeur = 1;
  QChar guillemet;
  for (qsizetype i = debut; i < texte.size() && profondeur > 0; ++i) {
    const QChar c = texte.at(i);
    // Inside quotes everything is copied unread, so the parentheses in "Evidence(QString)" do not
    // change the depth. A backslash takes the next character with it, so an escaped quote does not
    // end the literal.
    if (!guillemet.isNull()) {
      arguments.last() += c;
      if (c == u'\\' && i + 1 < texte.size()) arguments.last() += texte.at(++i);
      else if (c == guillemet) guillemet = QChar();
      continue;
    }
    // The opening quote is not skipped: it falls through to the end of the loop and is added to
    // the argument, where Litteral needs it.
    if (c == u'"' || c == u'\'') guillemet = c;
    if (c == u'(' || c == u'{' || c == u'[') ++profondeur;
    if (c == u')' || c == u'}' || c == u']') --profondeur;
    // Leaves before the call's own closing parenthesis would be added to the last argument.
    if (profondeur == 0) break;
    if (c == u',' && profondeur == 1) arguments << QString();
    else arguments.last() += c;
  }
  // Without trimming, the space after a comma would stay in the argument, and comparisons such as
  // the one with "this" could fail.
  for (QString& a : arguments) a = a.trimmed();
  return arguments;
}

// The text of an argument that is a string literal, null otherwise.
QString Litteral(const QString& argument) {
  // Anchored at both ends, so the whole argument must be one literal, bare or in one of the listed
  // wrappers. A variable, a constant or a concatenation gives null. The raw string needs its own
  // delimiter because the pattern itself contains a parenthesis followed by a quote.
  static const QRegularExpression forme(
      QStringLiteral(R"re(^(?:QStringLiteral\(|QLatin1String\(|QLatin1StringView\(|QString::fromLatin1\(|QString::fromUtf8\()?\s*u?"([^"]*)"\s*\)?$)re"));
  const QRegularExpressionMatch m = forme.match(argument);
  return m.hasMatch() ? m.captured(1) : QString();
}

// What a file of folder dossier names by literals: a screen (or its method)
// in a registry call, a box of another folder's screen, a child control
// looked up in a screen the registry gave.
QList<NomLitteral> NomsLitteraux(const QString& fichier, const QString& dossier, QString texte,
                                 const QHash<QString, QSet<QString>>& dossiersDesBoites) {
  // Comment lines say what the code does, in words.
  static const QRegularExpression commentaire(QStringLiteral(R"(^[ \t]*//[^\n]*)"), QRegularExpression::MultilineOption);
  // The expression stops before the line break, so a removed comment leaves an empty line and the
  // line numbers still match the file.
  texte.replace(commentaire, QString());
  QList<NomLitteral> trouves;
  auto ligne = [&](qsizetype position) { return int(texte.left(position).count(u'\n')) + 1; };
  // The match ends on the opening parenthesis, so capturedEnd is the position that Arguments
  // expects.
  static const QRegularExpression registre(QStringLiteral(
      R"(\b(?:Fenetres|Ecrans)::(Instance|FormChargee|EstChargee|AuPremierPlan|Charger|Decharger|Appeler|Demander|LirePropriete|EcrirePropriete|Enveloppe|Montrer|Cacher)\s*\()"));
  for (auto m = registre.globalMatch(texte); m.hasNext();) {
    const QRegularExpressionMatch appel = m.next();
    const QStringList arguments = Arguments(texte, appel.capturedEnd());
    const QString methode = appel.captured(1);
    // These four calls take the screen first and its member second, so both arguments are
    // examined. Later ones are values: in the Evidence call of the test below, "E-mails" is not
    // reported.
    const bool nommeUnMembre = methode == u"Appeler" || methode == u"Demander" || methode == u"LirePropriete" ||
                               methode == u"EcrirePropriete";
    for (int k = 0; k < (nommeUnMembre ? 2 : 1) && k < arguments.size(); ++k)
      if (const QString nom = Litteral(arguments.at(k)); !nom.isNull()) trouves.append({fichier, ligne(appel.capturedStart()), nom});
  }
  static const QRegularExpression boites(QStringLiteral(R"(\bBoitesEcrans::(?:Lire|Ecrire)\w*\s*\()"));
  for (auto m = boites.globalMatch(texte); m.hasNext();) {
    const QRegularExpressionMatch appel = m.next();
    const QStringList arguments = Arguments(texte, appel.capturedEnd());
    // A screen that writes to its own boxes passes this, and may name them by literals.
    if (arguments.size() < 2 || arguments.at(0) == u"this") continue;
    const QString nom = Litteral(arguments.at(1));
    if (nom.isNull()) continue;
    // A name that no contract lists gives an empty set and is not reported. Neither is one listed
    // by the file's own folder, even if another folder lists it too.
    const QSet<QString> dossiers = dossiersDesBoites.value(nom);
    if (!dossiers.isEmpty() && !dossiers.contains(dossier)) trouves.append({fichier, ligne(appel.capturedStart()), nom});
  }
  // [^;] keeps the match within one statement. This pass reports the child's name; a literal
  // screen name in the same call is reported by the first pass.
  static const QRegularExpression enfant(
      QStringLiteral(R"re(Fenetres::(?:Instance|AuPremierPlan)\s*\([^;]*?\)\s*->\s*findChild(?:ren)?\s*<[^>]*>\s*\(\s*(?:QStringLiteral\()?\s*u?"([^"]*)")re"));
  for (auto m = enfant.globalMatch(texte); m.hasNext();) {
    const QRegularExpressionMatch appel = m.next();
    trouves.append({fichier, ligne(appel.capturedStart()), appel.captured(1)});
  }
  return trouves;
}

// Maps each box or property name to the folders whose contracts list it. The value is a set
// because several folders may use the same name.
QHash<QString, QSet<QString>> DossiersDesBoites() {
  QHash<QString, QSet<QString>> dossiers;
  for (size_t i = 0; i < std::size(kContrats); ++i) {
    if (QLatin1String(kDossiers[i]) == u"core") continue;  // core names the shell's screens for itself
    for (const Fenetres::Contrat& contrat : kContrats[i]) {
      for (const char* boite : contrat.boites) dossiers[QString::fromLatin1(boite)].insert(QString::fromLatin1(kDossiers[i]));
      for (const char* propriete : contrat.proprietes)
        dossiers[QString::fromLatin1(propriete)].insert(QString::fromLatin1(kDossiers[i]));
    }
  }
  return dossiers;
}

}  // namespace

// The scan finds what it looks for, and leaves a folder's own boxes alone.
TEST(NomsLitteraux, LeReleveTrouveLesNomsLitteraux) {
  const QHash<QString, QSet<QString>> dossiers = DossiersDesBoites();
  // The cases below rely on this entry. Without it the "sales" case would find nothing, because
  // unknown boxes are ignored.
  ASSERT_TRUE(dossiers.value(QStringLiteral("QuelleListe")).contains(QStringLiteral("reporting")));
  struct Cas {
    const char* dossier;
    const char* code;
    // The names expected, in the order the scan reports them; an empty list means the code is
    // allowed.
    QStringList noms;
  };
  // The QuelleListe call is tried from both sides: reported in "sales", accepted in "reporting",
  // which owns the box, and accepted in "sales" when the target is this.
  const Cas cas[] = {
      {"automation", "if (QWidget* p = Fenetres::Instance(QStringLiteral(\"Principale\"))) {}", {"Principale"}},
      {"sales", "BoitesEcrans::Ecrire(filtre, QStringLiteral(\"QuelleListe\"), QStringLiteral(\"1\"));", {"QuelleListe"}},
      {"reporting", "BoitesEcrans::Ecrire(filtre, QStringLiteral(\"QuelleListe\"), QStringLiteral(\"1\"));", {}},
      {"sales", "BoitesEcrans::Ecrire(this, QStringLiteral(\"QuelleListe\"), QString());", {}},
      {"mail", "Fenetres::Appeler(NomsModeles::FormNewModeles::Nom, \"Evidence(QString)\", QStringLiteral(\"E-mails\"));",
       {"Evidence(QString)"}},
      {"mail", "Fenetres::Appeler(NomsModeles::FormNewModeles::Nom, NomsModeles::FormNewModeles::Evidence, QStringLiteral(\"x\"));",
       {}},
      {"sync", "auto* b = Fenetres::Instance(nom)->findChild<QProgressBar*>(QStringLiteral(\"ProgressBar1\"));", {"ProgressBar1"}},
      {"sync", "// Fenetres::Instance(QStringLiteral(\"Principale\")) in words\nint x = 0;", {}},
  };
  for (const Cas& c : cas) {
    QStringList noms;
    for (const NomLitteral& n : NomsLitteraux(QStringLiteral("f.cpp"), QString::fromLatin1(c.dossier), QString::fromUtf8(c.code), dossiers))
      noms << n.nom;
    EXPECT_EQ(noms, c.noms) << c.code;
  }
}

// Outside the names headers, no file of src/ names a screen, a method of a
// screen or another folder's box by a literal: it goes through its folder's
// names header, the context model or a named slot.
TEST(NomsLitteraux, AucunEcranNiBoiteNommeParUnLitteral) {
  const QString sources = QStringLiteral(BRENNIX_SOURCES);
  const QHash<QString, QSet<QString>> dossiers = DossiersDesBoites();
  static const QRegularExpression entete(QStringLiteral(R"(^Noms\w+\.h$)"));
  QStringList trouves;
  int fichiers = 0;
  QDirIterator parcours(sources, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
  while (parcours.hasNext()) {
    const QString chemin = parcours.next();
    const QString relatif = QDir(sources).relativeFilePath(chemin);
    // The first part of the relative path is the folder: "shell/Minuterie.h" gives "shell". Files
    // in deeper subfolders count for their top folder, which is how kDossiers names them.
    const QString dossier = relatif.section(u'/', 0, 0);
    if (entete.match(QFileInfo(chemin).fileName()).hasMatch() || relatif == u"core/Ecrans.h") continue;
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(chemin);
    ++fichiers;
    for (const NomLitteral& n : NomsLitteraux(relatif, dossier, QString::fromUtf8(f.readAll()), dossiers))
      trouves << QStringLiteral("%1:%2 %3").arg(relatif).arg(n.ligne).arg(n.nom);
  }
  // Guards against an empty walk: with a wrong source path no file would be read, trouves would
  // stay empty and the next check would pass.
  EXPECT_GT(fichiers, 300);
  // All the finds are gathered before this check, so one run prints the complete list, one
  // "path:line name" per line.
  EXPECT_TRUE(trouves.isEmpty()) << qPrintable(trouves.join(u'\n'));
}
