#include "core/Schema.h"

#include "core/CleRecherche.h"
#include "core/EcritureFinance.h"
#include "core/IndexNomsSocietes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace Schema {

namespace {

// Every text column compares without regard to case, as the former engine
// did. Tables are STRICT so that a column really refuses a value of the
// wrong type, and widths that writers rely on are CHECKs.
const QString kChangement = QStringLiteral("NumDist INTEGER DEFAULT 0, DtMAJ TEXT COLLATE NOCASE");

QString Texte(const QString& nom) { return nom + QStringLiteral(" TEXT COLLATE NOCASE"); }

QString TexteLimite(const QString& nom, int largeur) {
  return Texte(nom) + QStringLiteral(" CHECK (length(%1) <= %2)").arg(nom).arg(largeur);
}

QString Table(const QString& nom, const QStringList& colonnes) {
  return QStringLiteral("CREATE TABLE %1 (Num INTEGER PRIMARY KEY AUTOINCREMENT, %2, %3) STRICT")
      .arg(nom, colonnes.join(QStringLiteral(", ")), kChangement);
}

QStringList Textes(std::initializer_list<const char*> noms) {
  QStringList colonnes;
  for (const char* nom : noms) colonnes << Texte(QString::fromLatin1(nom));
  return colonnes;
}

QStringList ColonnesSocietes() {
  QStringList c = Textes({"RaisonSociale", "StatutJuridique", "Adresse1", "Adresse2", "CP", "Ville", "Pays", "APE",
                          "Siret", "MaisonMere", "Email", "Telephone", "Fax", "SiteWeb"});
  c << QStringLiteral("Effectif INTEGER") << QStringLiteral("CA REAL");
  c << Textes({"Categorie", "Remarques", "DateCreation", "DateClient", "NomContact", "Free1", "Free2", "Free3",
               "Free4"});
  c << QStringLiteral("Free5 REAL") << QStringLiteral("Free6 REAL");
  c << Textes({"IP", "Proprietaire", "Alerte"});
  c << QStringLiteral("NumContact INTEGER");
  return c;
}

QStringList ColonnesContacts() {
  QStringList c{QStringLiteral("NumSoc INTEGER")};
  c << Textes({"Nom", "Prenom", "Fonction", "Service", "Telephone", "Mobile", "Email", "Remarques"});
  c << TexteLimite(QStringLiteral("Titre"), 5);
  return c;
}

QStringList ColonnesEvenements() {
  QStringList c{QStringLiteral("NumSoc INTEGER")};
  c << Textes({"DateEvenement", "DateCreationEvt", "Utilisateur", "Detail"});
  return c;
}

QStringList ColonnesMessages() {
  QStringList c{QStringLiteral("NumSoc INTEGER")};
  c << Textes({"DateHeure", "Sujet", "Contenu", "Type", "nomExpediteur", "EmailExpediteur", "NomDestinataire",
               "EmailDestinataire", "Source"});
  c << QStringLiteral("Longueur INTEGER");
  c << Textes({"Utilisateur", "Origine"});
  c << QStringLiteral("MajBase INTEGER DEFAULT 0");
  c << Textes({"ResultatMAJ", "Vu", "IP"});
  return c;
}

QStringList LigneFinance(int i, bool ordreMigration) {
  const QString n = QString::number(i);
  const QString article = TexteLimite(QStringLiteral("Article") + n, 100);
  const QString quantite = QStringLiteral("Quantite%1 REAL").arg(n);
  const QString montant = QStringLiteral("Montant%1 REAL").arg(n);
  const QString tva = QStringLiteral("TVA%1 REAL").arg(n);
  // Lines 6 to 9 came with version 3, in the order the migration adds them.
  if (ordreMigration) return {article, montant, quantite, tva};
  return {article, quantite, montant, tva};
}

QStringList ColonnesFinance() {
  QStringList c{QStringLiteral("NumSoc INTEGER")};
  c << Textes({"Reference", "TypeDocument", "DateCreation", "Utilisateur"});
  for (int i = 1; i <= 5; ++i) c << LigneFinance(i, false);
  c << QStringLiteral("Remise REAL") << QStringLiteral("TotalHT REAL") << QStringLiteral("TotalTVA REAL")
    << QStringLiteral("TotalTTC REAL");
  c << Textes({"Devise", "Conditions", "Etat"});
  c << QStringLiteral("MontantRegle REAL");
  c << Textes({"DateReglement", "ModeReglement"});
  for (int i = 6; i <= 9; ++i) c << LigneFinance(i, true);
  c << TexteLimite(QStringLiteral("Objet"), 250) << QStringLiteral("Numero INTEGER");
  return c;
}

QStringList ColonnesModeles() {
  QStringList c{Texte(QStringLiteral("NomModele")), QStringLiteral("TypeModele INTEGER")};
  c << Textes({"Sujet", "Contenu", "Utilisateur"});
  return c;
}

QStringList ColonnesCampagnes() {
  QStringList c = Textes({"DateCampagne", "Utilisateur"});
  c << QStringLiteral("NbDestinataires INTEGER") << QStringLiteral("NbRealise INTEGER");
  c << Textes({"Modele", "TypeModele", "Stats"});
  return c;
}

QStringList ColonnesProcessus() {
  QStringList c{Texte(QStringLiteral("Description")), QStringLiteral("Actif INTEGER DEFAULT 0"),
                QStringLiteral("Confirmation INTEGER DEFAULT 0"), QStringLiteral("Declencheur INTEGER")};
  c << Textes({"Param", "Subordonne"});
  return c;
}

QStringList ColonnesRequetes() {
  return {TexteLimite(QStringLiteral("NomReq"), 50), TexteLimite(QStringLiteral("Categorie"), 30),
          Texte(QStringLiteral("ContenuReq")), TexteLimite(QStringLiteral("LastParam"), 50)};
}

QStringList ColonnesArticles() {
  return {TexteLimite(QStringLiteral("RefArticle"), 50) + QStringLiteral(" UNIQUE"),
          TexteLimite(QStringLiteral("LibArticle"), 100), QStringLiteral("MontantArticle REAL"),
          QStringLiteral("StockArticle INTEGER"), QStringLiteral("NumSoc INTEGER")};
}

QStringList Construire() {
  QStringList sql{
      Table(QStringLiteral("Societes"), ColonnesSocietes()),
      Table(QStringLiteral("Contacts"), ColonnesContacts()),
      Table(QStringLiteral("Evenements"), ColonnesEvenements()),
      Table(QStringLiteral("Messages"), ColonnesMessages()),
      Table(QStringLiteral("Finance"), ColonnesFinance()),
      Table(QStringLiteral("Modeles"), ColonnesModeles()),
      Table(QStringLiteral("Campagnes"), ColonnesCampagnes()),
      Table(QStringLiteral("Utilisateurs"),
            Textes({"UserName", "ComputerName", "Utilisateur", "DateConnexion", "Droits", "Parametres"})),
      Table(QStringLiteral("Liens"), Textes({"TitreLien", "Lien"})),
      Table(QStringLiteral("Processus"), ColonnesProcessus()),
      Table(QStringLiteral("Requetes"), ColonnesRequetes()),
      Table(QStringLiteral("Articles"), ColonnesArticles()),
  };
  // The look-ups every screen makes.
  sql << IndexRecherches();
  sql << IndexNomsSocietes::Instructions();
  sql << QStringLiteral("CREATE INDEX IdxSocietesRaisonSociale ON Societes (RaisonSociale)")
      << QStringLiteral("CREATE INDEX IdxSocietesCategorie ON Societes (Categorie)")
      << QStringLiteral("CREATE INDEX IdxContactsNumSoc ON Contacts (NumSoc)")
      << QStringLiteral("CREATE INDEX IdxContactsEmail ON Contacts (Email)")
      << QStringLiteral("CREATE INDEX IdxContactsNom ON Contacts (Nom)")
      << QStringLiteral("CREATE INDEX IdxContactsPrenom ON Contacts (Prenom)")
      << QStringLiteral("CREATE INDEX IdxContactsFinTelephone ON Contacts (%1)").arg(FinNumero(QStringLiteral("Telephone")))
      << QStringLiteral("CREATE INDEX IdxContactsFinMobile ON Contacts (%1)").arg(FinNumero(QStringLiteral("Mobile")))
      << QStringLiteral("CREATE INDEX IdxSocietesFinFax ON Societes (%1)").arg(FinNumero(QStringLiteral("Fax")))
      << QStringLiteral("CREATE INDEX IdxEvenementsNumSoc ON Evenements (NumSoc, DateEvenement)")
      << QStringLiteral("CREATE INDEX IdxEvenementsDate ON Evenements (DateEvenement)")
      << QStringLiteral("CREATE INDEX IdxEvenementsUtilisateur ON Evenements (Utilisateur, DateEvenement)")
      << QStringLiteral("CREATE INDEX IdxMessagesNumSoc ON Messages (NumSoc)")
      << QStringLiteral("CREATE INDEX IdxMessagesExpediteur ON Messages (EmailExpediteur)")
      << QStringLiteral("CREATE INDEX IdxMessagesDestinataire ON Messages (EmailDestinataire, DateHeure)")
      << QStringLiteral("CREATE INDEX IdxMessagesSource ON Messages (Source)")
      << QStringLiteral("CREATE INDEX IdxFinanceNumSoc ON Finance (NumSoc)")
      << QStringLiteral("CREATE INDEX IdxFinanceDateCreation ON Finance (DateCreation)")
      << QStringLiteral("CREATE INDEX IdxFinanceNumero ON Finance (Numero)")
      // Two workstations can never give the same invoice number; entries
      // without one (Null or 0) are not in it.
      << EcritureFinance::InstructionIndexNumeros()
      << QStringLiteral("CREATE INDEX IdxArticlesNumSoc ON Articles (NumSoc)")
      << QStringLiteral("CREATE INDEX IdxUtilisateursPoste ON Utilisateurs (UserName, ComputerName)");
  return sql;
}

QString Index(const char* nom, const char* table, const QString& expression) {
  return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
      .arg(QLatin1String(nom), QLatin1String(table), expression);
}

QString Filtre(const QString& nom, const QString& condition) {
  return QStringLiteral("INSERT INTO Requetes (NomReq, Categorie, ContenuReq) VALUES ('%1', 'Filtre', "
                        "'SELECT * FROM Societes WHERE %2')")
      .arg(nom, condition);
}

}  // namespace

QString FinNumero(const QString& colonne) { return QStringLiteral("substr(replace(%1, ' ', ''), -4)").arg(colonne); }

QString DomaineEmail(const QString& colonne) {
  return QStringLiteral("lower(substr(%1, instr(%1, '@')))").arg(colonne);
}

const QStringList& IndexRecherches() {
  static const QStringList index{
      Index("IdxSocietesCleRaisonSociale", "Societes", CleRecherche::Sql(QStringLiteral("RaisonSociale"))),
      Index("IdxSocietesCleNomContact", "Societes", CleRecherche::Sql(QStringLiteral("NomContact"))),
      Index("IdxContactsCleNom", "Contacts", CleRecherche::Sql(QStringLiteral("Nom"))),
      Index("IdxContactsClePrenom", "Contacts", CleRecherche::Sql(QStringLiteral("Prenom"))),
      // The companies of a contact-name beginning, read from the index
      // alone: without NumSoc in it, each contact found is a row look-up;
      // without the column the key is made of, the engine does not take an
      // index of an expression as holding all a statement reads.
      Index("IdxContactsCleNomSociete", "Contacts", CleRecherche::Sql(QStringLiteral("Nom")) + QStringLiteral(", NumSoc, Nom")),
      Index("IdxContactsClePrenomSociete", "Contacts",
            CleRecherche::Sql(QStringLiteral("Prenom")) + QStringLiteral(", NumSoc, Prenom")),
      Index("IdxSocietesEmail", "Societes", QStringLiteral("Email")),
      // The part of a name is searched with the Siret typed as it.
      Index("IdxSocietesSiret", "Societes", QStringLiteral("Siret")),
      Index("IdxSocietesFinTelephone", "Societes", FinNumero(QStringLiteral("Telephone"))),
      // Every column the company tree reads and filters on: its rebuild
      // walks this narrow index instead of the companies' wide rows.
      Index("IdxSocietesArbre", "Societes", QStringLiteral("Categorie, RaisonSociale, NomContact, Proprietaire")),
      Index("IdxSocietesNumCategorie", "Societes", QStringLiteral("Num, Categorie, Proprietaire")),
      Index("IdxSocietesLettre", "Societes", QStringLiteral("substr(RaisonSociale, 1, 1) COLLATE NOCASE, Categorie, RaisonSociale")),
      Index("IdxContactsDomaine", "Contacts", DomaineEmail(QStringLiteral("Email"))),
      // The duplicate test of an imported financial line: same total, date,
      // first article and company.
      Index("IdxFinanceDoublon", "Finance", QStringLiteral("TotalTTC, DateCreation, Article1, NumSoc")),
      // The statistics screen: the financial documents of a kind by date,
      // and the companies by postcode.
      Index("IdxFinanceTypeDate", "Finance", QStringLiteral("TypeDocument, DateCreation")),
      Index("IdxSocietesCP", "Societes", QStringLiteral("CP")),
      // The few messages still to file, among all those kept.
      QStringLiteral("CREATE INDEX IF NOT EXISTS IdxMessagesAClasser ON Messages (Num) WHERE MajBase = 0"),
  };
  return index;
}

bool IndexPresent(Base& base, const QString& nom) {
  const ValeurLue present =
      base.Valeur(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"), {nom});
  return present.Trouvee() && present.valeur.toInt() > 0;
}

namespace {

// Rebuilds every index made on the folded keys (found by what it is made
// on, so that one added later is rebuilt too) and the trigram index: what a
// change of the folding needs, the keys of the old folding being in them.
bool ReplierLesCles(Base& base) {
  QStringList index;
  for (Enregistrements e = base.OuvrirEnregistrements(QStringLiteral(
           "SELECT name FROM sqlite_master WHERE type = 'index' AND sql LIKE '%CleRecherche(%' ORDER BY name"));
       !e.EstFin(); e.Suivant())
    index << e.Texte(0);
  if (base.DerniereErreur().EstErreur()) return false;
  for (const QString& nom : index) {
    if (!base.Executer(QStringLiteral("REINDEX \"%1\"").arg(nom))) return false;
  }
  return IndexNomsSocietes::Reconstruire(base);
}

// Version 5: the folded keys fold ß, ø, ł, đ as the import's keys do (their
// indexes are rebuilt); the insert trigger of the trigram index no longer
// deletes before it writes.
bool Version5(Base& base) { return IndexNomsSocietes::AjouterSansSuppression(base) && ReplierLesCles(base); }

struct Etape {
  int version;
  bool (*appliquer)(Base&);
};
constexpr Etape kEtapes[] = {{5, Version5}};

}  // namespace

bool CompleterIndex(Base& base) {
  for (const QString& index : IndexRecherches())
    if (!base.Executer(index)) return false;
  if (!IndexNomsSocietes::Installer(base)) return false;
  const ValeurLue lue = base.Valeur(QStringLiteral("PRAGMA user_version"));
  if (lue.Echec()) return false;
  const int version = lue.valeur.toInt();
  if (version >= kVersion) return true;
  // Each step of a version above the file's, with its version number, in
  // one transaction: a step cut short leaves the file as it was, and the
  // next start runs it again.
  for (const Etape& etape : kEtapes) {
    if (etape.version <= version) continue;
    Transaction transaction(base);
    if (!transaction.EstOuverte() || !etape.appliquer(base) ||
        !base.Executer(QStringLiteral("PRAGMA user_version = %1").arg(etape.version)) || !transaction.Valider())
      return false;
  }
  return base.Executer(QStringLiteral("PRAGMA user_version = %1").arg(kVersion));
}

const QStringList& Instructions() {
  static const QStringList instructions = Construire();
  return instructions;
}

const QStringList& FiltresParDefaut() {
  // Dates are stored as "YYYY-MM-DD HH:MM:SS" text, so they compare with
  // the engine's datetime() of the same form.
  static const QStringList filtres{
      Filtre(QStringLiteral("Prospects de moins de 30 jours"),
             QStringLiteral("DateCreation >= datetime(''now'', ''localtime'', ''-30 days'')")),
      Filtre(QStringLiteral("Clients de moins de 30 jours"),
             QStringLiteral("DateClient >= datetime(''now'', ''localtime'', ''-30 days'')")),
      Filtre(QStringLiteral("Clients de plus de 30 jours"),
             QStringLiteral("DateClient < datetime(''now'', ''localtime'', ''-30 days'')")),
      Filtre(QStringLiteral("E-mails reçus depuis 5 jours"),
             QStringLiteral("Num IN (SELECT NumSoc FROM Messages WHERE DateHeure >= "
                            "datetime(''now'', ''localtime'', ''-5 days''))")),
  };
  return filtres;
}

bool CreerBaseVide(const QString& fichier, ErreurBase* erreur) {
  auto echouer = [&](const ErreurBase& e) {
    if (erreur) *erreur = e;
    return false;
  };
  if (QFileInfo::exists(fichier))
    return echouer({GenreErreur::Autre, 0, QStringLiteral("le fichier %1 existe déjà").arg(fichier)});
  if (!QDir().mkpath(QFileInfo(fichier).absolutePath()))
    return echouer({GenreErreur::Illisible, 0, QStringLiteral("le dossier de %1 ne peut pas être créé").arg(fichier)});

  const QString provisoire = fichier + QStringLiteral(".creation");
  QFile::remove(provisoire);
  ErreurBase e;
  bool ok = false;
  {
    auto base = Base::Ouvrir(provisoire, ModeOuverture::Creation, &e);
    if (base) {
      // Set before the first table: the compaction then frees the empty
      // pages in place, a few at a time, without rewriting the file.
      ok = base->Executer(QStringLiteral("PRAGMA auto_vacuum = INCREMENTAL"));
      Transaction transaction(*base);
      ok = ok && transaction.EstOuverte();
      for (const QString& sql : Instructions()) ok = ok && base->Executer(sql);
      for (const QString& sql : FiltresParDefaut()) ok = ok && base->Executer(sql);
      ok = ok && base->Executer(QStringLiteral("PRAGMA user_version = %1").arg(kVersion));
      ok = ok && transaction.Valider();
      if (!ok) e = base->DerniereErreur();
      // Leave a single self-contained file behind.
      ok = ok && base->Executer(QStringLiteral("PRAGMA journal_mode=DELETE"));
      base->Fermer();
    }
  }
  if (ok) ok = QFile::rename(provisoire, fichier);
  if (!ok) {
    for (const QString& suffixe : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
      QFile::remove(provisoire + suffixe);
    if (!e.EstErreur()) e = {GenreErreur::Illisible, 0, QStringLiteral("le fichier %1 ne peut pas être créé").arg(fichier)};
    return echouer(e);
  }
  if (erreur) *erreur = ErreurBase();
  return true;
}

bool EstColonneDate(const QString& table, const QString& colonne) {
  static const QList<std::pair<QString, QStringList>> dates{
      {QStringLiteral("Societes"), {QStringLiteral("DateCreation"), QStringLiteral("DateClient")}},
      {QStringLiteral("Evenements"), {QStringLiteral("DateEvenement"), QStringLiteral("DateCreationEvt")}},
      {QStringLiteral("Finance"), {QStringLiteral("DateCreation"), QStringLiteral("DateReglement")}},
      {QStringLiteral("Messages"), {QStringLiteral("DateHeure")}},
      {QStringLiteral("Utilisateurs"), {QStringLiteral("DateConnexion")}},
      {QStringLiteral("Campagnes"), {QStringLiteral("DateCampagne")}},
  };
  if (colonne.compare(u"DtMAJ", Qt::CaseInsensitive) == 0) return true;
  for (const auto& [nom, colonnes] : dates)
    if (table.compare(nom, Qt::CaseInsensitive) == 0) return colonnes.contains(colonne, Qt::CaseInsensitive);
  return false;
}

bool EstColonneMonetaire(const QString& table, const QString& colonne) {
  static const QStringList finance = [] {
    QStringList c{QStringLiteral("Remise"), QStringLiteral("TotalHT"), QStringLiteral("TotalTVA"),
                  QStringLiteral("TotalTTC"), QStringLiteral("MontantRegle")};
    for (int i = 1; i <= 9; ++i) c << QStringLiteral("Montant%1").arg(i);
    return c;
  }();
  if (table.compare(u"Finance", Qt::CaseInsensitive) == 0) return finance.contains(colonne, Qt::CaseInsensitive);
  if (table.compare(u"Articles", Qt::CaseInsensitive) == 0)
    return colonne.compare(u"MontantArticle", Qt::CaseInsensitive) == 0;
  return false;
}

NatureFichier Reconnaitre(const QString& fichier, ErreurBase* erreur) {
  const QFileInfo info(fichier);
  if (info.exists() && info.isFile() && info.size() == 0) return NatureFichier::Vide;
  ErreurBase e;
  auto base = Base::Ouvrir(fichier, ModeOuverture::LectureSeule, &e);
  if (!base) {
    if (erreur) *erreur = e;
    // A file SQLite does not take for a database is no database of ours.
    return (e.code & 0xFF) == SQLITE_NOTADB ? NatureFichier::Etranger : NatureFichier::Inaccessible;
  }
  const QStringList tables = base->Tables();
  if (base->DerniereErreur().EstErreur()) {
    if (erreur) *erreur = base->DerniereErreur();
    return NatureFichier::Inaccessible;
  }
  for (const char* table : {"Societes", "Contacts", "Evenements", "Utilisateurs"}) {
    if (!tables.contains(QLatin1String(table), Qt::CaseInsensitive)) return NatureFichier::Etranger;
  }
  return NatureFichier::Brennix;
}

bool AMigrer(Base& base) {
  const QStringList colonnes = base.Colonnes(QStringLiteral("Requetes"));
  if (base.DerniereErreur().EstErreur()) return false;
  return !colonnes.contains(QStringLiteral("DtMAJ"), Qt::CaseInsensitive);
}

}  // namespace Schema
