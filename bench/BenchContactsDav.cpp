// The contact export against radicale's address books, as a user with
// 5,000 contacts (500 companies in five categories) meets it: the first
// export (every contact created) and a rerun where nothing changed (every
// company visited, nothing sent). Beside each, the raw baseline of the
// least the server is asked for the same result: one PUT per new card
// (cards made beforehand), one listing REPORT per book.

#include "ApplicationBanc.h"
#include "BaseTemporaire.h"
#include "ContactsAExporter.h"
#include "PairRadicale.h"
#include "platform/outlook/OutlookDav.h"
#include "platform/outlook/VCard.h"
#include "sync/ExportContactsOutlook.h"

#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>

namespace {

// Runs the contact export through OutlookDav against a local radicale, and sends the bare requests
// through the same class, so both sides pay for the same transport. One MondeDav holds the source
// database and the server for all four benchmarks, and each of them asks it for its own account.
// The export cases must activate the database before OuvrirBase; the raw cases work from cards
// built in memory and do not read it.
constexpr int kContacts = 5000;
const QDateTime kDepuisToujours(QDate(1900, 1, 1), QTime(0, 0));

// Members are destroyed in reverse order, so the radicale pair goes before the directory that
// holds its files.
struct MondeDav {
  BaseTemporaire base{[](Base& b) { RemplirContactsAExporter(b, kContacts); }};
  QTemporaryDir dossier;
  std::unique_ptr<PairRadicale> radicale;
  MondeDav() {
    AssurerApplication();
    radicale = std::make_unique<PairRadicale>(dossier.filePath(QStringLiteral("radicale")));
    if (!radicale->Pret()) qFatal("radicale n'a pas démarré : %s", qPrintable(radicale->Erreur()));
  }
  // Every account handed out gets the same delay of 120,000 ms, two minutes, so exports and raw
  // requests run under one setting.
  Outlook::ReglagesDav Compte() {
    Outlook::ReglagesDav reglages = radicale->NouveauCompte();
    reglages.delaiMs = 120000;
    return reglages;
  }
};

// The database is filled and the server started at the first call, which each benchmark makes
// before its timed loop.
MondeDav& Monde() {
  static MondeDav monde;
  return monde;
}

void BM_ExportContactsDav_Premier(benchmark::State& state) {
  MondeDav& monde = Monde();
  monde.base.Activer();
  const std::shared_ptr<Base> base = OuvrirBase();
  for (auto _ : state) {
    state.PauseTiming();
    // The account is requested anew in each pass, with the clock stopped, because a first export
    // needs books without earlier cards.
    Outlook::OutlookDav dav(monde.Compte());
    state.ResumeTiming();
    if (ExporterContactsOutlook(*base, dav, QStringLiteral("jdupont"), kDepuisToujours) != ResultatExportContacts::Termine)
      state.SkipWithError("export interrompu");
  }
}

void BM_ExportContactsDav_SansChangement(benchmark::State& state) {
  MondeDav& monde = Monde();
  monde.base.Activer();
  const std::shared_ptr<Base> base = OuvrirBase();
  // One account serves the preliminary export and all the timed reruns; a new one per pass would
  // turn each rerun into a first export.
  const Outlook::ReglagesDav compte = monde.Compte();
  {
    Outlook::OutlookDav dav(compte);
    ExporterContactsOutlook(*base, dav, QStringLiteral("jdupont"), kDepuisToujours);
  }
  for (auto _ : state) {
    // Built inside the timing, so a rerun starts with nothing remembered by an earlier OutlookDav
    // object.
    Outlook::OutlookDav dav(compte);
    if (ExporterContactsOutlook(*base, dav, QStringLiteral("jdupont"), kDepuisToujours) != ResultatExportContacts::Termine)
      state.SkipWithError("export interrompu");
  }
}

// The cards of the five books, made beforehand.
QList<std::pair<int, QByteArray>> Cartes() {
  QList<std::pair<int, QByteArray>> cartes;
  for (int i = 1; i <= kContacts; ++i) {
    Outlook::Contact c;
    c.proprietes.insert(QStringLiteral("LastName"), QStringLiteral("L'Hermite%1").arg(i));
    c.proprietes.insert(QStringLiteral("FirstName"), QStringLiteral("Zoé%1").arg(i));
    c.proprietes.insert(QStringLiteral("Email1Address"), QStringLiteral("contact%1@x.fr").arg(i));
    c.proprietes.insert(QStringLiteral("JobTitle"), QStringLiteral("Gérant"));
    c.proprietes.insert(QStringLiteral("BusinessTelephoneNumber"), QStringLiteral("()06 11 22 33 44"));
    c.proprietes.insert(QStringLiteral("CompanyName"), QStringLiteral("Société n°%1 d'Éloïse").arg(1 + i % 500));
    // The company number also picks the book: card 1 goes to company 2 and book 2, card 499 to
    // company 500 and book 0. Each company gets 10 cards and each book 1,000.
    cartes.append({(1 + i % 500) % 5, VCard::Ecrire(c, QUuid::createUuid().toString(QUuid::Id128)).toUtf8()});
  }
  return cartes;
}

const QByteArray kListage =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><C:addressbook-query xmlns:D=\"DAV:\" "
    "xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:prop><D:getetag/><C:address-data/></D:prop></C:addressbook-query>";

QList<QUrl> Carnets(Outlook::OutlookDav& dav, const Outlook::ReglagesDav& compte) {
  QList<QUrl> carnets;
  for (int k = 0; k < 5; ++k) {
    // The final slash matters: c7.vcf resolved against brut2/ gives brut2/c7.vcf, while without it
    // the card's name would replace the book's. The position in the returned list is the book
    // number used by Cartes.
    const QUrl carnet = compte.carnets.resolved(QUrl(QStringLiteral("brut%1/").arg(k)));
    dav.Requete("MKCOL", carnet,
                "<?xml version=\"1.0\" encoding=\"utf-8\"?><D:mkcol xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\">"
                "<D:set><D:prop><D:resourcetype><D:collection/><C:addressbook/></D:resourcetype></D:prop></D:set></D:mkcol>",
                {{"Content-Type", "application/xml; charset=utf-8"}});
    carnets << carnet;
  }
  return carnets;
}

// The counter runs on across the books, so no card name is used twice. If-None-Match with a star
// lets a PUT create but not replace, so the books must be new.
void EcrireBrut(Outlook::OutlookDav& dav, const QList<QUrl>& carnets, const QList<std::pair<int, QByteArray>>& cartes) {
  int n = 0;
  for (const auto& [carnet, carte] : cartes)
    dav.Requete("PUT", carnets.at(carnet).resolved(QUrl(QStringLiteral("c%1.vcf").arg(++n))), carte,
                {{"If-None-Match", "*"}, {"Content-Type", "text/vcard; charset=utf-8"}});
}

void BM_Brut_ExportContactsDav_Premier_PutParCarte(benchmark::State& state) {
  MondeDav& monde = Monde();
  // Made before the loop, so that writing the vCards is not counted against the server.
  const QList<std::pair<int, QByteArray>> cartes = Cartes();
  for (auto _ : state) {
    state.PauseTiming();
    const Outlook::ReglagesDav compte = monde.Compte();
    Outlook::OutlookDav dav(compte);
    const QList<QUrl> carnets = Carnets(dav, compte);
    state.ResumeTiming();
    EcrireBrut(dav, carnets, cartes);
  }
}

void BM_Brut_ExportContactsDav_SansChangement_UnListageParCarnet(benchmark::State& state) {
  MondeDav& monde = Monde();
  const Outlook::ReglagesDav compte = monde.Compte();
  Outlook::OutlookDav dav(compte);
  const QList<QUrl> carnets = Carnets(dav, compte);
  // The books are filled once; the timed loop only reads them, with five REPORT requests per pass.
  EcrireBrut(dav, carnets, Cartes());
  for (auto _ : state)
    for (const QUrl& carnet : carnets)
      benchmark::DoNotOptimize(
          dav.Requete("REPORT", carnet, kListage, {{"Depth", "1"}, {"Content-Type", "application/xml; charset=utf-8"}}));
}

}  // namespace

// A single pass already sends 5,000 cards, so the count is fixed instead of being left to the
// library.
BENCHMARK(BM_ExportContactsDav_Premier)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Brut_ExportContactsDav_Premier_PutParCarte)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportContactsDav_SansChangement)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Brut_ExportContactsDav_SansChangement_UnListageParCarnet)->Unit(benchmark::kMillisecond)->Iterations(2);
