// Telvane's search page and its event write on a large database (100,000
// companies, 300,000 contacts), each beside a raw baseline in the same run:
// the search section and the whole answer page against the raw indexed
// statements of the folded-key ranges; a "majevt" write with its maj.txt
// against a raw transaction of the same update and a raw file replaced.

#include "Banc.h"
#include "SQLiteBrut.h"
#include "core/Base.h"
#include "core/CleRecherche.h"
#include "core/Horloge.h"
#include "core/Schema.h"
#include "remote/FormRemote.h"
#include "remote/ModMajBase.h"
#include "remote/ModSysteme.h"
#include "remote/SectionsRequete.h"
#include "remote/TraiterRequete.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Times a name search and an event write on one temporary database, first through the remote
// functions and then through the raw SQLite API. GrandeBase fills the database on its first call
// and every benchmark shares it, so the event row keeps the last date written to it. Preparer must
// run before the remote functions, because it sets the shared folder, session number and clock.
// PageBrute builds the answer page by hand with the Ecrire helpers, and its bytes are compared
// with TraiterRequete's after the loop, so a change to that page's markup must be made here too.
constexpr qint64 kEvenement = 777;

// 100 companies begin with "Garnier" (one in a thousand), 30 contacts are
// named "Garnier", the rest are spread over other names.
class BaseRechercheTelvane {
 public:
  // Fills the whole database inside one transaction, which spares a commit for each statement. A
  // failed statement or commit ends the program through qFatal, so no benchmark runs on a
  // half-filled base.
  BaseRechercheTelvane() {
    Schema::CreerBaseVide(Fichier());
    auto base = Base::Ouvrir(Fichier(), ModeOuverture::LectureEcriture);
    Transaction transaction(*base);
    // The modulos fix the counts the benchmarks rely on. Companies 1000, 2000 up to 100000 give
    // the 100 "Garnier & Fils" names, and contacts 10000, 20000 up to 300000 give the 30
    // "Garnier". NumSoc is 1 + i % 100000, so it stays within 1 to 100000 and each company gets
    // three contacts. The brackets around i % 5000 are needed because || binds tighter than % in
    // SQLite.
    const char* const instructions[] = {
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO Societes (Num, RaisonSociale, Adresse1, CP, Ville, Telephone, Email) SELECT i, "
        "CASE WHEN i % 1000 = 0 THEN 'Garnier & Fils ' || i ELSE 'Société Lefèvre ' || i END, "
        "i || ' rue de l''Église', '75002', 'Paris', '0142961234', 'contact' || i || '@x.fr' FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
        "INSERT INTO Contacts (NumSoc, Nom, Prenom, Fonction, Telephone, Mobile, Email) SELECT 1 + i % 100000, "
        "CASE WHEN i % 10000 = 0 THEN 'Garnier' ELSE 'Dùpont' || (i % 5000) END, "
        "CASE i % 3 WHEN 0 THEN 'Hélène' WHEN 1 THEN 'Jean' ELSE 'Zoé' END, 'Gérant', '0142961234', '0612345678', "
        "'c' || i || '@x.fr' FROM n",
        "INSERT INTO Evenements (Num, NumSoc, DateEvenement, DateCreationEvt, Utilisateur, Detail) VALUES "
        "(777, 5000, '2024-03-15 14:30:00', '2024-03-01 08:00:00', 'Dupont', 'Rappeler')",
        "INSERT INTO Utilisateurs (UserName, ComputerName, Utilisateur) VALUES ('u', 'p', 'Dupont')"};
    // The literals hold accented letters, so they are decoded as UTF-8 before they reach the base.
    for (const char* sql : instructions) {
      if (!base->Executer(QString::fromUtf8(sql))) qFatal("La base du banc d'essai n'a pas pu être remplie");
    }
    // ANALYZE comes after the commit, once all rows are in place, and gathers the statistics
    // SQLite's planner uses to choose indexes. Its result is dropped, since a failure there loses
    // no data.
    if (!transaction.Valider()) qFatal("La base du banc d'essai n'a pas pu être remplie");
    (void)base->Executer(QStringLiteral("ANALYZE"));
  }
  QString Dossier() const { return m_dossier.path(); }
  QString Fichier() const { return m_dossier.path() + QStringLiteral("/Brennix.dat"); }

 private:
  // Removes the folder and the database in it when this object is destroyed, so the paths handed
  // out are good only as long as the object lives.
  QTemporaryDir m_dossier;
};

const BaseRechercheTelvane& GrandeBase() {
  // The static is initialised once, on the first call. The benchmarks make that call before their
  // loops, so the long fill is never part of a measured time.
  static const BaseRechercheTelvane& base = Banc::Garder<BaseRechercheTelvane>();
  return base;
}

// Puts the process-wide state into a known condition. The path is set again only when it differs,
// so a repeated call does not redo that work. The session number ends up in the page's links, and
// the clock is held at one moment so that runs do not depend on the day they are made.
void Preparer() {
  remote::FormRemote& etat = remote::FormRemote::Instance();
  if (etat.Chemin() != GrandeBase().Dossier()) etat.DefinirChemin(GrandeBase().Dossier());
  etat.IDSession = QStringLiteral("140503123456019");
  Horloge::Fixer(QDateTime(QDate(2024, 3, 13), QTime(9, 0)));
}

// The search section alone (the two lists of one word).
void BM_TelvaneRechercheSection(benchmark::State& etat) {
  Preparer();
  qsizetype taille = 0;
  for (auto _ : etat) {
    const QString page = remote::SectionsRequete(QStringLiteral("GARNIER"), QStringLiteral("Dupont"), 0);
    taille = page.size();
    benchmark::DoNotOptimize(page);
  }
  // The size is checked after the loop, outside the measured time. A page under 5000 characters is
  // too short to hold the expected lists, and the run is then reported as an error instead of a
  // very good time.
  if (taille < 5000) etat.SkipWithError("page de recherche incomplète");
  etat.counters["octets"] = double(taille);
}
BENCHMARK(BM_TelvaneRechercheSection)->Unit(benchmark::kMillisecond);

// The whole answer page: user check, frame, sections, closing, entities.
void BM_TelvaneRecherchePage(benchmark::State& etat) {
  Preparer();
  qsizetype taille = 0;
  for (auto _ : etat) {
    const QString page = remote::TraiterRequete(QStringLiteral("GARNIER"), QStringLiteral("Dupont"));
    taille = page.size();
    benchmark::DoNotOptimize(page);
  }
  if (taille < 5000) etat.SkipWithError("page de recherche incomplète");
  etat.counters["octets"] = double(taille);
}
BENCHMARK(BM_TelvaneRecherchePage)->Unit(benchmark::kMillisecond);

// The raw indexed statements of the same search: the company range (15
// rows) and the contact range or first name, every column read as text.
void BM_BrutRecherche(benchmark::State& etat) {
  SQLiteBrut brut(GrandeBase().Fichier());
  // Debut returns the SQL condition and puts the two bounds of the range into this list, in the
  // order in which they are bound below.
  QVariantList bornes;
  const QByteArray societes = (QStringLiteral("SELECT * FROM Societes WHERE ") +
                               CleRecherche::Debut(QStringLiteral("RaisonSociale"), QStringLiteral("GARNIER"), bornes) +
                               QStringLiteral(" ORDER BY ") + CleRecherche::Sql(QStringLiteral("RaisonSociale")) +
                               QStringLiteral(" LIMIT 15"))
                                  .toUtf8();
  QVariantList bornesContacts;
  // The condition has three parameters: the two bounds on the name, then the first name. The unary
  // plus in ORDER BY keeps SQLite from using the name index for the sorting, which leaves it free
  // to pick indexes for the two sides of the OR and sort the few rows found.
  const QByteArray contacts =
      (QStringLiteral("SELECT * FROM Contacts WHERE ") +
       CleRecherche::Debut(QStringLiteral("Nom"), QStringLiteral("GARNIER"), bornesContacts) + QStringLiteral(" OR ") +
       CleRecherche::Sql(QStringLiteral("Prenom")) + QStringLiteral(" = ? ORDER BY +") + CleRecherche::Sql(QStringLiteral("Nom")) + QStringLiteral(", Num"))
          .toUtf8();
  sqlite3_stmt* requeteSocietes = brut.Preparer(societes.constData());
  sqlite3_stmt* requeteContacts = brut.Preparer(contacts.constData());
  int lignes = 0;
  for (auto _ : etat) {
    lignes = 0;
    // Binding is done inside the loop, so its cost counts in each pass as part of the search.
    brut.LierTexte(requeteSocietes, 1, bornes.at(0).toString().toUtf8());
    brut.LierTexte(requeteSocietes, 2, bornes.at(1).toString().toUtf8());
    brut.LierTexte(requeteContacts, 1, bornesContacts.at(0).toString().toUtf8());
    brut.LierTexte(requeteContacts, 2, bornesContacts.at(1).toString().toUtf8());
    // The first name is compared through its folded key, so the value bound here must already be
    // in folded form, in lower case. No contact has this first name (they are Hélène, Jean or
    // Zoé), so the 30 rows all come from the name range.
    brut.LierTexte(requeteContacts, 3, QByteArrayLiteral("garnier"));
    for (sqlite3_stmt* requete : {requeteSocietes, requeteContacts}) {
      while (brut.Pas(requete) == SQLITE_ROW) {
        ++lignes;
        // Every column is fetched as text and handed to DoNotOptimize, so the cost of reading the
        // values stays in the measure.
        for (int c = 0; c < sqlite3_column_count(requete); ++c) benchmark::DoNotOptimize(sqlite3_column_text(requete, c));
      }
      brut.Reprendre(requete);
    }
    if (brut.Arreter(etat)) return;
  }
  // 100 companies match but LIMIT keeps 15, and all 30 contacts come back, hence 45. The count is
  // reset at each pass, so this checks the last one.
  if (lignes != 45) etat.SkipWithError("la recherche n'a pas ses 15 sociétés et 30 contacts");
}
BENCHMARK(BM_BrutRecherche)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- raw page

// The least work that gives the same answer page: the user check and the
// two statements through the C API, each value read in place and written
// with its escapes and entities straight into one byte string, the markup
// written as the bytes it ends as. It knows only what this data holds:
// ten-digit national numbers, names that are not empty, no charset
// declaration in a value.

// A value of the page: TexteHtml's escapes, then the entity step.
void EcrireValeur(std::string& page, const unsigned char* texte, int taille) {
  for (int i = 0; i < taille; ++i) {
    const unsigned char o = texte[i];
    const char* remplace = nullptr;
    int longueur = 1;
    switch (o) {
      case '&': remplace = "&amp;"; break;
      case '<': remplace = "&lt;"; break;
      case '>': remplace = "&gt;"; break;
      case '"': remplace = "&quot;"; break;
      case 'Q': remplace = "&#81;"; break;
      case '\'': remplace = "&acute;"; break;
      case 0xC3:
      case 0xC2:
      case 0xC5:
        // A lead byte at the very end has no second byte to read and is copied as it is.
        if (i + 1 < taille) {
          longueur = 2;
          // Joins the two bytes into one number to compare: é is C3 then A9, which gives 0xC3A9. A
          // pair that is not listed, such as É (C3 89), leaves remplace null. Its lead byte is
          // then copied now and its second byte at the next turn, so the letter passes unchanged.
          switch ((o << 8) | texte[i + 1]) {
            case 0xC3A9: remplace = "&eacute;"; break;
            case 0xC3A8: remplace = "&egrave;"; break;
            case 0xC3AA: remplace = "&ecirc;"; break;
            case 0xC3A0: remplace = "&agrave;"; break;
            case 0xC3A2: remplace = "&acirc;"; break;
            case 0xC3AB: remplace = "&euml;"; break;
            case 0xC3BB: remplace = "&ucirc;"; break;
            case 0xC3B9: remplace = "&ugrave;"; break;
            case 0xC3B4: remplace = "o"; break;
            case 0xC3AF:
            case 0xC3AE: remplace = "i"; break;
            case 0xC3B1: remplace = "n"; break;
            case 0xC3A7: remplace = "c"; break;
            case 0xC2AB: remplace = "&laquo;"; break;
            case 0xC2BB: remplace = "&raquo;"; break;
            case 0xC593: remplace = "oe"; break;
            default: break;
          }
        }
        break;
      default: break;
    }
    if (remplace) {
      page += remplace;
      // Skips the second byte of a replaced pair, which would otherwise be written after its
      // entity. With é at index 4, i becomes 5 here and 6 at the next turn. For a single byte
      // nothing is added.
      i += longueur - 1;
    } else {
      page += char(o);
    }
  }
}
// A NULL column gives a null pointer with a length of 0, so the loop in EcrireValeur does not run
// and nothing is written.
void EcrireColonne(std::string& page, sqlite3_stmt* requete, int colonne) {
  EcrireValeur(page, sqlite3_column_text(requete, colonne), sqlite3_column_bytes(requete, colonne));
}
void EcrireNombre(std::string& page, sqlite3_int64 n) {
  // The longest 64-bit value, -9223372036854775808, takes 20 characters and the closing zero, so
  // 24 is enough.
  char chiffres[24];
  const int taille = std::snprintf(chiffres, sizeof chiffres, "%lld", static_cast<long long>(n));
  page.append(chiffres, size_t(taille));
}
// A ten-digit national number in its five pairs.
void EcrirePaires(std::string& page, const unsigned char* numero) {
  for (int i = 0; i < 10; i += 2) {
    if (i > 0) page += ' ';
    page.append(reinterpret_cast<const char*>(numero) + i, 2);
  }
}

// The three %s are the image, then the block's name twice: once as the argument of Afficher and
// once as the id of the div it shows or hides. The two must be the same. This is a printf format,
// so a plain percent sign is written %%.
constexpr const char kDebutBloc[] = "<img src=%s width=290 onClick=Q2QAfficher(Q1Q%sQ1Q)Q2Q>\r\n<div id=Q2Q%sQ2Q "
                                    "style=Q2Qdisplay:block;Q2Q>\r\n<table width=100%% cellspacing=5 cellpadding=3>\r\n"
                                    "<tr><td colspan=2 bgcolor=#C3D9EA><font size=2 face=arial>";
void EcrireDebutBloc(std::string& page, const char* image, const char* bloc, const char* titre) {
  // The buffer has 64 bytes beyond the format for the inserted names, and the present ones take 20
  // ("listesoc.png" and "LSoc" twice). snprintf returns the full length even when it truncates, so
  // much longer names would need a larger buffer. The title is appended separately, without
  // escapes, and must come with its entities already written.
  char tete[sizeof kDebutBloc + 64];
  const int taille = std::snprintf(tete, sizeof tete, kDebutBloc, image, bloc, bloc);
  page.append(tete, size_t(taille));
  page += titre;
  page += "</font></td></tr>\r\n";
}
constexpr const char kSeparateurBrut[] = "</font></td></tr>\r\n<tr><td colspan=2><hr size=1 color=#E0E0E0></td></tr>\r\n";
constexpr const char kFinBloc[] = "</table>\r\n</div><br><br>\r\n";

// The three statements must arrive reset and with their values bound. An unknown user gives an
// empty string; otherwise each statement is reset after use, because SQLite refuses new bindings
// on a statement that is still part-way through its rows.
std::string PageBrute(sqlite3_stmt* utilisateur, sqlite3_stmt* societes, sqlite3_stmt* contacts, const std::string& id) {
  std::string page;
  page.reserve(32 * 1024);
  page += "<html>\r\n<head><meta name=Q2QviewportQ2Q content=Q2Qwidth=device-width, initial-scale=1Q2Q></head>\r\n"
          "<body bgcolor=#ffffff>\r\n";
  if (sqlite3_step(utilisateur) != SQLITE_ROW) return std::string();
  sqlite3_reset(utilisateur);

  EcrireDebutBloc(page, "listesoc.png", "LSoc", "Soci&eacute;t&eacute;s dont le nom commence par GARNIER");
  int lignes = 0;
  while (sqlite3_step(societes) == SQLITE_ROW) {
    ++lignes;
    page += "<tr><td valign=top bgcolor=#E0E0E0 width=5%><img src=socsmall.png height=20 width=20 align=top></td>"
            "<td bgcolor=#FFFFFF onClick=Q2Qparent.location.href=Q1Qdnlclimain.php?page=";
    page += id;
    page += "&Societe=reqsoc";
    EcrireNombre(page, sqlite3_column_int64(societes, 0));
    page += "Q1QQ2Q onMouseOver=Q2QbgColor=Q1Q#FFEEDDQ1Q;Q2Q onMouseOut=Q2QbgColor=Q1Q#FFFFFFQ1Q;Q2Q>"
            "<font face=arial color=#447DAC size=4>";
    // Columns are read by their position in SELECT *, so a column inserted or moved in the
    // Societes table shifts these numbers without any error. Only the byte comparison after the
    // loop would show it.
    EcrireColonne(page, societes, 1);
    page += "</font><br><font face=arial color=#606060 size=2>";
    EcrireColonne(page, societes, 5);
    page += ' ';
    EcrireColonne(page, societes, 6);
    page += "<br>";
    EcrireColonne(page, societes, 21);
    page += kSeparateurBrut;
  }
  sqlite3_reset(societes);
  // The notice depends on the row count reaching the LIMIT of the statement, so the two 15s must
  // change together. It would also appear if exactly 15 companies matched.
  if (lignes == 15) page += "<tr><td></td><td><font face=arial>R&eacute;sultat limit&eacute; aux 15 premi&egrave;res occurrences</td><tr>\r\n";
  page += kFinBloc;

  EcrireDebutBloc(page, "listeind.png", "LInd", "Contacts dont le nom commence par GARNIER");
  while (sqlite3_step(contacts) == SQLITE_ROW) {
    // Num, NumSoc, Nom, Prenom, Fonction, Service, Telephone, Mobile, Email
    const unsigned char* telephone = sqlite3_column_text(contacts, 6);
    // These pointers belong to SQLite and last only until the next step or reset of the statement,
    // so they are used within the same turn. The numbers and the address are written without a
    // null test, which relies on the fill giving every contact all three.
    const unsigned char* mobile = sqlite3_column_text(contacts, 7);
    page += "<tr><td valign=top width=5%><a href=Q2Qtel:";
    page += reinterpret_cast<const char*>(mobile);
    page += "Q2Q><img src=tel.png height=40 width=40 vspace=3></a><a href=Q2Qmailto:";
    const char* email = reinterpret_cast<const char*>(sqlite3_column_text(contacts, 8));
    for (const char* c = email; *c; ++c) {
      if (*c == '@') page += "%40";
      else page += *c;
    }
    page += "Q2Q><img src=mail.png height=40 width=40></a></td><td bgcolor=#ffffff "
            "onClick=Q2Qparent.location=Q1Qdnlclimain.php?page=";
    page += id;
    page += "&Societe=reqind";
    EcrireNombre(page, sqlite3_column_int64(contacts, 0));
    page += "Q1QQ2Q onMouseOver=Q2QbgColor=Q1Q#FFEEDDQ1Q;Q2Q onMouseOut=Q2QbgColor=Q1Q#FFFFFFQ1Q;Q2Q>"
            "<font face=arial color=#447DAC size=4>";
    // The first name (column 3) is written before the name (column 2), so contact 30000 reads
    // "H&eacute;l&egrave;ne Garnier".
    EcrireColonne(page, contacts, 3);
    page += ' ';
    EcrireColonne(page, contacts, 2);
    page += "</font><br><font face=arial color=#606060 size=2>";
    EcrireColonne(page, contacts, 4);
    page += "<br>T&eacute;l&eacute;phone : ";
    EcrirePaires(page, telephone);
    page += "<br>Mobile : ";
    EcrirePaires(page, mobile);
    page += "<br>";
    page += email;
    page += "</A>";
    page += kSeparateurBrut;
  }
  sqlite3_reset(contacts);
  page += kFinBloc;
  page += "<script language=Q2QjavascriptQ2Q>\r\nfunction Afficher(bloc)\r\n{\r\n"
          "if (document.getElementById(bloc).style.display==Q1QblockQ1Q)\r\n"
          "{document.getElementById(bloc).style.display=Q1QnoneQ1Q;\r\n}else{\r\n"
          "document.getElementById(bloc).style.display=Q1QblockQ1Q;}\r\n}\r\n</script>\r\n</body>\r\n</html>";
  return page;
}

// The raw page beside the whole answer page: the same statements (the
// user check too), and the same bytes, checked after the loop.
void BM_BrutRecherchePage(benchmark::State& etat) {
  Preparer();
  SQLiteBrut brut(GrandeBase().Fichier());
  // One list serves both statements here: Debut adds to its end, so the company bounds are at 0
  // and 1 and the contact bounds at 2 and 3. Building the contact statement first would swap them.
  QVariantList bornes;
  const QByteArray sqlSocietes = (QStringLiteral("SELECT * FROM Societes WHERE ") +
                                  CleRecherche::Debut(QStringLiteral("RaisonSociale"), QStringLiteral("GARNIER"), bornes) +
                                  QStringLiteral(" ORDER BY ") + CleRecherche::Sql(QStringLiteral("RaisonSociale")) +
                                  QStringLiteral(" LIMIT 15"))
                                     .toUtf8();
  const QByteArray sqlContacts =
      (QStringLiteral("SELECT * FROM Contacts WHERE ") +
       CleRecherche::Debut(QStringLiteral("Nom"), QStringLiteral("GARNIER"), bornes) + QStringLiteral(" OR ") +
       CleRecherche::Sql(QStringLiteral("Prenom")) + QStringLiteral(" = ? ORDER BY +") +
       CleRecherche::Sql(QStringLiteral("Nom")) + QStringLiteral(", Num"))
          .toUtf8();
  sqlite3_stmt* utilisateur = brut.Preparer("SELECT 1 FROM Utilisateurs WHERE Utilisateur = ? LIMIT 1");
  sqlite3_stmt* societes = brut.Preparer(sqlSocietes.constData());
  sqlite3_stmt* contacts = brut.Preparer(sqlContacts.constData());
  // Read after Preparer, which sets the session number; the links of both pages must carry the
  // same one.
  const std::string id = remote::FormRemote::Instance().IDSession.toStdString();
  std::string page;
  for (auto _ : etat) {
    brut.LierTexte(utilisateur, 1, QByteArrayLiteral("Dupont"));
    brut.LierTexte(societes, 1, bornes.at(0).toString().toUtf8());
    brut.LierTexte(societes, 2, bornes.at(1).toString().toUtf8());
    brut.LierTexte(contacts, 1, bornes.at(2).toString().toUtf8());
    brut.LierTexte(contacts, 2, bornes.at(3).toString().toUtf8());
    brut.LierTexte(contacts, 3, QByteArrayLiteral("garnier"));
    page = PageBrute(utilisateur, societes, contacts, id);
    benchmark::DoNotOptimize(page);
    if (brut.Arreter(etat)) return;
  }
  // The expected page is built after the loop, so it costs no measured time, and it is compared
  // with the page of the last pass.
  const QByteArray attendue = remote::TraiterRequete(QStringLiteral("GARNIER"), QStringLiteral("Dupont")).toUtf8();
  if (QByteArrayView(page.data(), qsizetype(page.size())) != attendue) {
    etat.SkipWithError("la page brute n'est pas celle de Telvane");
  }
  etat.counters["octets"] = double(page.size());
}
BENCHMARK(BM_BrutRecherchePage)->Unit(benchmark::kMillisecond);

// A "majevt" from the phone's form: the event changed (its time moves at
// each pass, so that the row is written every time) and maj.txt replaced.
void BM_TelvaneMajEvenement(benchmark::State& etat) {
  Preparer();
  int minute = 0;
  for (auto _ : etat) {
    minute = (minute + 1) % 60;
    // The minute is padded to two digits, so 7 gives "14:07". The event number is spelled out as
    // 777 in this text, in the fill and in the raw signal line, and all of them must follow
    // kEvenement.
    const QString requete = QStringLiteral("majevt|777|Dupont|Société Lefèvre 5000|15/03/2024|14:%1||Rappeler M. Martin")
                                .arg(minute, 2, 10, QLatin1Char('0'));
    if (remote::EnregistrerEvenementWA(kEvenement, requete) != kEvenement) {
      etat.SkipWithError("l'évènement n'a pas été écrit");
      return;
    }
  }
}
BENCHMARK(BM_TelvaneMajEvenement)->Unit(benchmark::kMillisecond);

// The raw same write: the company by its exact name on the name index, the
// row read and updated in one immediate transaction, then the signal file
// written beside it, flushed to disk and renamed over maj.txt.
void BM_BrutMajEvenement(benchmark::State& etat) {
  SQLiteBrut brut(GrandeBase().Fichier(), SQLITE_OPEN_READWRITE);
  sqlite3_stmt* societe = brut.Preparer("SELECT Num FROM Societes WHERE RaisonSociale = ?");
  sqlite3_stmt* lire = brut.Preparer("SELECT NumSoc, DateEvenement, Utilisateur, Detail FROM Evenements WHERE Num = ?");
  sqlite3_stmt* ecrire = brut.Preparer(
      "UPDATE Evenements SET DateEvenement = ?, Utilisateur = ?, NumSoc = ?, Detail = ? WHERE Num = ?");
  const QByteArray dossier = QFile::encodeName(GrandeBase().Dossier());
  // The temporary file is in the same folder as maj.txt, since rename replaces a file in one step
  // only within one file system.
  const QByteArray temporaire = dossier + "/maj.txt.brut";
  const QByteArray signal = dossier + "/maj.txt";
  int minute = 0;
  for (auto _ : etat) {
    minute = (minute + 1) % 60;
    // The hour is 15 where the other write uses 14, so a date left by that benchmark is never
    // equal to one written here.
    const QByteArray date = QByteArray("2024-03-15 15:") + QByteArray::number(minute).rightJustified(2, '0') + ":00";
    // IMMEDIATE takes the write lock at once, before the reads, so the transaction never has to
    // turn a read lock into a write lock half-way.
    brut.Executer("BEGIN IMMEDIATE");
    brut.LierTexte(societe, 1, QByteArrayLiteral("Société Lefèvre 5000"));
    const qint64 numSoc = brut.Pas(societe) == SQLITE_ROW ? sqlite3_column_int64(societe, 0) : -1;
    brut.Reprendre(societe);
    brut.Lier(sqlite3_bind_int64(lire, 1, kEvenement));
    while (brut.Pas(lire) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(lire, 3));
    brut.Reprendre(lire);
    brut.LierTexte(ecrire, 1, date);
    brut.LierTexte(ecrire, 2, QByteArrayLiteral("Dupont"));
    brut.Lier(sqlite3_bind_int64(ecrire, 3, numSoc));
    brut.LierTexte(ecrire, 4, QByteArrayLiteral("Rappeler M. Martin"));
    brut.Lier(sqlite3_bind_int64(ecrire, 5, kEvenement));
    brut.Finir(ecrire);
    brut.Executer("COMMIT");
    if (brut.Arreter(etat)) return;
    const QByteArray ligne = QByteArray::number(numSoc) + ";777;15/03/2024\r\n";
    const int fd = ::open(temporaire.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The tests run from left to right and stop at the first failure, so the rename happens only
    // after a complete write, the flush and the close. A reader of maj.txt then finds either the
    // old content or the whole new line. A short write counts as a failure.
    if (fd < 0 || ::write(fd, ligne.constData(), size_t(ligne.size())) != ligne.size() || ::fsync(fd) != 0 ||
        ::close(fd) != 0 || std::rename(temporaire.constData(), signal.constData()) != 0) {
      etat.SkipWithError("maj.txt n'a pas pu être écrit");
      return;
    }
  }
}
BENCHMARK(BM_BrutMajEvenement)->Unit(benchmark::kMillisecond);

}  // namespace
