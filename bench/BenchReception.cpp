// Received mail: AnalyserDonnees over 1,000 messages (median 30 KB, one in
// ten with a 1 MB attachment) against the raw baseline "GMime parse + one
// prepared INSERT" of the same messages; ClasserMessage on a 1 MB message
// against one NormaliserTexte of its first 30,000 characters.

#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Principale.h"
#include "core/Schema.h"
#include "core/TraitementChaines.h"
#include "mail/ClassementMessages.h"
#include "mail/ReglagesStockage.h"
#include "mail/StockageMessages.h"
#include "platform/courrier/MessageRecu.h"

#include <gmime/gmime.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>
#include <sqlite3.h>

#include "ControleSQLite.h"

namespace {

// The benches work on 1,000 generated messages, built once from a fixed seed and shared, so both
// sides of a comparison get the same bytes. For storage, Dossiers gives each bench its own
// temporary folder and database, emptied between iterations with the clock stopped. The raw side
// first has the program store a few messages, keeps their rows, and checks its own against them
// after its first pass. The classification benches use the text of message 0, which has an
// attachment, and of message 1, which has none.
QByteArray Texte(std::mt19937& hasard, int octets) {
  static const char* const mots[] = {"bonjour", "devis",   "livraison", "facture", "merci", "commande", "rendez-vous",
                                     "semaine", "tarif",   "client",    "réunion", "prix",  "accord",   "projet",
                                     "dossier", "contrat", "suite",     "à",       "le",    "de",       "pour"};
  QByteArray t;
  t.reserve(octets + 80);
  int colonne = 0;
  // Counts bytes, not characters: "à" is two. The last word can go past the size asked for by a
  // few bytes, which the 80 spare ones reserved above take in.
  while (t.size() < octets) {
    const QByteArray mot = mots[hasard() % std::size(mots)];
    t += mot + ' ';
    colonne += mot.size() + 1;
    // The line is broken after the word that passes 70, so lines stay near 80 bytes.
    if (colonne > 70) {
      t += "\r\n";
      colonne = 0;
    }
  }
  return t;
}

// Draws from the shared generator, so a message depends on those made before it: they must be
// built in order, from 0. Numbers divisible by 10 get the attachment.
QByteArray Courriel(std::mt19937& hasard, int i) {
  const int taille = 10000 + int(hasard() % 40000);  // median about 30 KB
  const bool piece = i % 10 == 0;
  // The number makes the Message-ID and the Subject different from one message to the next, while
  // the senders share 97 addresses. The date goes back one minute per message from the time of
  // building.
  QByteArray o = "From: Client " + QByteArray::number(i) + " <client" + QByteArray::number(i % 97) +
                 "@exemple.fr>\r\nTo: Marie <marie@brennix.test>\r\nSubject: Devis " + QByteArray::number(i) +
                 "\r\nDate: " + QDateTime::currentDateTime().addSecs(-60 * i).toString(Qt::RFC2822Date).toLatin1() +
                 "\r\nMessage-ID: <" + QByteArray::number(i) + "@exemple.fr>\r\nMIME-Version: 1.0\r\n";
  const QByteArray corps = "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" +
                           Texte(hasard, taille) + "\r\n";
  if (!piece) return o + corps;
  QByteArray binaire(1000000, '\0');
  // Random bytes: 1,000,000 of them give 1,333,336 characters in base64.
  for (char& c : binaire) c = char(hasard());
  QByteArray base64 = binaire.toBase64();
  QByteArray lignes;
  // MIME allows at most 76 characters on a base64 line. That makes 17,544 lines here, the last one
  // shorter, as mid stops at the end of the data.
  for (qsizetype p = 0; p < base64.size(); p += 76) lignes += base64.mid(p, 76) + "\r\n";
  // The last boundary, with two more dashes, ends the message. Base64 has no dash in its alphabet,
  // so the attachment cannot be mistaken for a boundary.
  return o + "Content-Type: multipart/mixed; boundary=\"L\"\r\n\r\n--L\r\n" + corps +
         "--L\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment; filename=\"plan.pdf\"\r\n"
         "Content-Transfer-Encoding: base64\r\n\r\n" +
         lignes + "--L--\r\n";
}

// Built at the first call and kept to the end of the process. The callers ask for it before their
// loop, so the building is not timed. The hundred attachments alone take about 137 MB.
const std::vector<QByteArray>& Courriels() {
  static const std::vector<QByteArray> liste = [] {
    std::mt19937 hasard(48);
    std::vector<QByteArray> l;
    for (int i = 0; i < 1000; ++i) l.push_back(Courriel(hasard, i));
    return l;
  }();
  return liste;
}

// A private place for one bench: the folder is deleted with the object. The connections to the
// database in it must be closed before that, which is why the benches end with FermerConnexion.
struct Dossiers {
  QTemporaryDir temporaire;
  Dossiers() {
    qputenv("TEMP", QFile::encodeName(temporaire.path()));
    // Set before any path is asked for, so that the mail folder and the database are made in the
    // temporary folder.
    Principale::Chemin = temporaire.path();
    QDir().mkpath(Chemins::DossierEmails());
    Schema::CreerBaseVide(Principale::Chemin + QStringLiteral("/Brennix.dat"));
  }
  // Back to the empty state: the rows go, then the files. The folder is made again at once,
  // because the next copies are opened in it.
  void Vider() {
    (void)OuvrirBase()->Executer(QStringLiteral("DELETE FROM Messages"));
    QDir(Chemins::DossierEmails()).removeRecursively();
    QDir().mkpath(Chemins::DossierEmails());
  }
};

void BM_AnalyserDonnees_1000(benchmark::State& etat) {
  Dossiers dossiers;
  const auto& courriels = Courriels();
  for (auto _ : etat) {
    // The parse is inside the timed call, as it is in the raw baseline. The size passed is that of
    // the raw bytes.
    for (const QByteArray& brut : courriels) AnalyserDonnees(MessageRecu::DepuisOctets(brut), QString(), brut.size());
    // The emptying is not counted, and every pass starts with no stored message, so the index does
    // not grow from one to the next.
    etat.PauseTiming();
    dossiers.Vider();
    etat.ResumeTiming();
  }
  // Before the temporary folder is removed, at the end of this scope.
  FermerConnexion();
}

// The columns of a stored message as text, in the order of their numbers,
// for the first `nombre` rows: what the raw baseline must write as the
// program does.
constexpr const char* kColonnesComparees =
    "SELECT DateHeure, nomExpediteur, EmailExpediteur, NomDestinataire, Source, EmailDestinataire, Sujet, Longueur, "
    "Utilisateur, Origine, Type, Contenu, IP, Vu, MajBase FROM Messages ORDER BY Num LIMIT ?";

// Gives one string per row, with a "name=value" line for each column, so that two lists can be
// compared with a plain ==. An empty table gives an empty list.
std::vector<std::string> LignesStockees(sqlite3* db, int nombre) {
  std::vector<std::string> lignes;
  sqlite3_stmt* lecture = nullptr;
  sqlite3_prepare_v2(db, kColonnesComparees, -1, &lecture, nullptr);
  sqlite3_bind_int(lecture, 1, nombre);
  while (sqlite3_step(lecture) == SQLITE_ROW) {
    std::string ligne;
    for (int c = 0; c < sqlite3_column_count(lecture); ++c) {
      const unsigned char* v = sqlite3_column_text(lecture, c);
      // A NULL is written out as a word, so it does not pass for an empty text: a column left NULL
      // on one side and '' on the other makes the rows differ.
      ligne += std::string(sqlite3_column_name(lecture, c)) + '=' + (v ? reinterpret_cast<const char*>(v) : "NULL") + '\n';
    }
    lignes.push_back(ligne);
  }
  sqlite3_finalize(lecture);
  return lignes;
}

// A header's value as written, without its surrounding blanks (a caller's
// g_free).
char* ValeurEntete(GMimeMessage* message, const char* nom) {
  GMimeHeaderList* entetes = g_mime_object_get_header_list(GMIME_OBJECT(message));
  GMimeHeader* entete = entetes ? g_mime_header_list_get_header(entetes, nom) : nullptr;
  // g_strstrip works in place and the raw value belongs to the message, so it is copied first. A
  // header that is absent gives an empty string.
  return g_strstrip(g_strdup(entete ? g_mime_header_get_raw_value(entete) : ""));
}

// The least work that keeps what AnalyserDonnees keeps of a message, by
// the most direct means: GMime's parse, the decoded text of the body, one
// INSERT of the row on a connection with the program's journal settings
// (rollback journal, full sync: each message is on disk when its call
// returns, as a call of AnalyserDonnees), and the raw copy in one write.
// The row is the program's own: the message's key (SHA-1 of its Message-Id,
// Date, sender and Subject) and local date go to the indexed Source and
// DateHeure, so that both sides touch the same index pages; checked once
// against the rows AnalyserDonnees writes for the first messages.
void BM_Brut_GMimeEtInsert_1000(benchmark::State& etat) {
  Dossiers dossiers;
  const auto& courriels = Courriels();
  constexpr int kComparees = 20;
  // The program stores the first 20 messages, 0 and 10 with their attachments among them: these
  // rows are the reference for the check.
  for (int i = 0; i < kComparees; ++i) AnalyserDonnees(MessageRecu::DepuisOctets(courriels[size_t(i)]), QString(), courriels[size_t(i)].size());
  // The owner and the user are read before the program's connection is closed; they are the same
  // for all the rows.
  const QString proprietaire = ProprietaireBoite();
  const QByteArray utilisateur = ReglagesStockageEnCours().utilisateur.toUtf8();
  FermerConnexion();
  sqlite3* db = nullptr;
  sqlite3_open((Principale::Chemin + QStringLiteral("/Brennix.dat")).toUtf8().constData(), &db);
  const std::vector<std::string> attendues = LignesStockees(db, kComparees);
  // The first failure is kept here. Once it is set, the loops do no more work and it is reported
  // at the end.
  const char* echec = attendues.size() == size_t(kComparees) ? nullptr : "le programme n'a pas stocké les messages";
  // The reference rows are now in memory. They are removed with their files so that the raw side
  // starts from the same empty state as the program's bench.
  sqlite3_exec(db, "DELETE FROM Messages", nullptr, nullptr, nullptr);
  QDir(Chemins::DossierEmails()).removeRecursively();
  QDir().mkpath(Chemins::DossierEmails());
  const QByteArray destinataire = proprietaire.toUtf8();
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  // Vider works through the program's connection while this one is open, so a short lock by the
  // other is waited for, up to 10 seconds.
  sqlite3_busy_timeout(db, 10000);
  sqlite3_stmt* insert = nullptr;
  // Prepared once and used again for all the messages.
  sqlite3_prepare_v2(db,
                     "INSERT INTO Messages (DateHeure, nomExpediteur, EmailExpediteur, NomDestinataire, Source, "
                     "EmailDestinataire, Sujet, Longueur, Utilisateur, Origine, Type, Contenu, IP, Vu, MajBase) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'POP3', '', ?, '', '', 0)",
                     -1, &insert, nullptr);
  bool compare = false;
  for (auto _ : etat) {
    for (const QByteArray& brut : courriels) {
      if (echec) break;
      GMimeStream* flux = g_mime_stream_mem_new_with_buffer(brut.constData(), size_t(brut.size()));
      GMimeParser* analyseur = g_mime_parser_new_with_stream(flux);
      GMimeMessage* message = g_mime_parser_construct_message(analyseur, nullptr);
      GMimeObject* corps = message ? g_mime_message_get_body(message) : nullptr;
      char* texte = corps && GMIME_IS_TEXT_PART(corps) ? g_mime_text_part_get_text(GMIME_TEXT_PART(corps)) : nullptr;
      InternetAddressList* de = message ? g_mime_message_get_from(message) : nullptr;
      InternetAddress* premiere = de && internet_address_list_length(de) > 0 ? internet_address_list_get_address(de, 0) : nullptr;
      GDateTime* instant = message ? g_mime_message_get_date(message) : nullptr;
      // The four values the row cannot do without. The body must be a text part and the sender a
      // plain mailbox, not a group, for the casts below to hold.
      if (!texte || !premiere || !INTERNET_ADDRESS_IS_MAILBOX(premiere) || !instant) {
        echec = "GMime n'a pas lu le message";
        break;
      }
      const char* sujet = g_mime_message_get_subject(message);
      const char* nom = internet_address_get_name(premiere);
      const char* adresse = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(premiere));
      InternetAddressList* a = g_mime_message_get_addresses(message, GMIME_ADDRESS_TYPE_TO);
      const char* nomA = a && internet_address_list_length(a) > 0 ? internet_address_get_name(internet_address_list_get_address(a, 0)) : nullptr;
      // The header can carry another time zone; the row keeps the local time.
      GDateTime* local = g_date_time_to_local(instant);
      char* date = g_date_time_format(local, "%Y-%m-%d %H:%M:%S");
      char* id = ValeurEntete(message, "Message-Id");
      char* dateTexte = ValeurEntete(message, "Date");
      char* sujetTexte = ValeurEntete(message, "Subject");
      // The order and the line feed between the parts are part of the key: any change gives
      // another digest, and the check of the rows fails.
      char* source = g_strjoin("\n", id, dateTexte, adresse, sujetTexte, nullptr);
      char* cle = g_compute_checksum_for_string(G_CHECKSUM_SHA1, source, -1);
      // The texts bound as SQLITE_STATIC are not copied: they must live until the statement has
      // been stepped and reset. Those bound as SQLITE_TRANSIENT are copied by SQLite at the call.
      sqlite3_bind_text(insert, 1, date, -1, SQLITE_STATIC);
      // An address without a display name gives a null pointer, stored as an empty text.
      sqlite3_bind_text(insert, 2, nom ? nom : "", -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, adresse, -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 4, nomA ? nomA : "", -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 5, cle, -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 6, destinataire.constData(), -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 7, sujet ? sujet : "", -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(insert, 8, brut.size());
      sqlite3_bind_text(insert, 9, utilisateur.constData(), -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 10, texte, -1, SQLITE_STATIC);
      sqlite3_step(insert);
      // Readies the statement for the next message: SQLite refuses a bind after a step without it.
      sqlite3_reset(insert);
      // Released after the step and the reset, since the key, the date and the body were bound
      // without a copy.
      g_free(cle);
      g_free(source);
      g_free(sujetTexte);
      g_free(dateTexte);
      g_free(id);
      g_free(date);
      g_date_time_unref(local);
      g_free(texte);
      // The copy is named after the row just inserted, so the number must be read before another
      // insert on this connection.
      QFile copie(Chemins::FichierEmail(sqlite3_last_insert_rowid(db)));
      if (!copie.open(QIODevice::WriteOnly) || copie.write(brut) != brut.size()) echec = "copie brute non écrite";
      copie.close();
      // The message goes after the insert: the subject, names and address used above point into
      // it.
      g_object_unref(message);
      g_object_unref(analyseur);
      g_object_unref(flux);
    }
    etat.PauseTiming();
    // Checked after the first pass and while the clock is stopped. It must come before Vider,
    // which deletes the rows to compare.
    if (!compare && !echec && LignesStockees(db, kComparees) != attendues)
      echec = "les lignes brutes diffèrent de celles du programme";
    compare = true;
    dossiers.Vider();
    etat.ResumeTiming();
  }
  // Reported after the loop: the result is then shown as an error with its reason, and not as a
  // time.
  if (echec) etat.SkipWithError(echec);
  sqlite3_finalize(insert);
  sqlite3_close(db);
  // Vider opened the program's connection again, so both must be closed before the folder is
  // deleted.
  FermerConnexion();
}

// Message 0 is one of those with the attachment. Its text is extracted once, so neither of the
// benches that use it times the parse.
const QString& TexteMimeUnMo() {
  static const QString texte = MessageRecu::DepuisOctets(Courriels().front()).TexteMime();
  return texte;
}

void BM_ClasserMessage_1Mo(benchmark::State& etat) {
  const QString& texte = TexteMimeUnMo();
  for (auto _ : etat) benchmark::DoNotOptimize(ClasserMessage(texte));
  etat.counters["caracteres"] = double(texte.size());
}

void BM_Brut_NormaliserTexte_30000(benchmark::State& etat) {
  // The cut is made before the loop, so the normalising alone is timed.
  const QString debut = TexteMimeUnMo().left(30000);
  for (auto _ : etat) benchmark::DoNotOptimize(TraitementChaines::NormaliserTexte(debut));
}

}  // namespace

// Three iterations are 3,000 messages written to disk. The number is fixed for both sides, or the
// library would choose one for each.
BENCHMARK(BM_AnalyserDonnees_1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Brut_GMimeEtInsert_1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClasserMessage_1Mo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Brut_NormaliserTexte_30000)->Unit(benchmark::kMicrosecond);
namespace {
// A 30 KB text message: the decoding of its first 30,000 characters is the cost.
void BM_ClasserMessage_Texte(benchmark::State& etat) {
  // Message 1 has no attachment, as 1 is not divisible by 10, so this text is the body of an
  // ordinary message.
  const QString texte = MessageRecu::DepuisOctets(Courriels()[1]).TexteMime();
  for (auto _ : etat) benchmark::DoNotOptimize(ClasserMessage(texte));
  etat.counters["caracteres"] = double(texte.size());
}
}  // namespace
BENCHMARK(BM_ClasserMessage_Texte)->Unit(benchmark::kMicrosecond);
