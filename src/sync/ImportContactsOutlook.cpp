// The import of an Outlook contacts folder: each item gives at most one new
// company (found by its normalised name) and one new contact person (found
// by last and first names over every company), its notes their history and
// further contacts; then the weak duplicates of an address are removed.
// Each item is written in one transaction: a company that cannot be written
// leaves nothing of its item behind.

#include "sync/ImportContactsOutlook.h"

#include "companies/NomsSocietes.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/Dates.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/ModTelephone.h"
#include "core/TraitementChaines.h"
#include "import/NomsImport.h"
#include "sync/ModOutlook.h"
#include "sync/NotesContactsOutlook.h"


namespace {

using Outlook::Contact;
using Outlook::Dossier;
using TraitementChaines::NomPropre;

const QString kFinLigne = QStringLiteral("\r\n");

QString Prop(const Contact& c, const char* nom) { return c.Propriete(QString::fromLatin1(nom)); }

QString PremiereAdresse(const Contact& c, int longueur) {
  for (const char* cle : {"Email1Address", "Email2Address", "Email3Address"}) {
    const QString adresse = Prop(c, cle);
    if (!adresse.isEmpty()) return adresse.left(longueur);
  }
  return {};
}

struct NomsPersonne {
  QString prenom, nom;
};

NomsPersonne Noms(const Contact& c) {
  const QString nom = Prop(c, "LastName");
  const QString prenoms = QString(Prop(c, "FirstName") + u' ' + Prop(c, "MiddleName")).trimmed();
  NomsPersonne n = TraitementChaines::EstPrenom(nom) ? NomsPersonne{NomPropre(nom), NomPropre(prenoms)}
                                                     : NomsPersonne{NomPropre(prenoms), NomPropre(nom)};
  if (n.nom.isEmpty() && n.prenom.isEmpty()) n.nom = Prop(c, "Body");
  if (n.nom.isEmpty() && n.prenom.isEmpty()) n.nom = Prop(c, "Subject");
  return n;
}

class Import {
 public:
  Import(Base& base, const std::function<void(int)>& progression) : m_base(base), m_progression(progression) {}

  void Executer(const QList<Contact>& elements) {
    int compteur = 0;
    for (const Contact& element : elements) {
      ++compteur;
      const QString cle = ImportContactsOutlook::CleSociete(element);
      if (cle.isEmpty()) continue;
      if (m_progression) m_progression(int(float(compteur) * 100 / float(elements.size())));
      Transaction transaction(m_base);
      if (Element(element, cle))
        (void)transaction.Valider();
    }
  }

 private:
  bool Element(const Contact& element, const QString& cle) {
    qint64 numSoc = 0;
    QString telephoneSociete;
    Enregistrements trouve =
        m_base.OuvrirEnregistrements(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? LIMIT 1"), {cle});
    if (trouve.EstOuvert() && !trouve.EstFin()) {
      numSoc = trouve.Entier(0);
      trouve.Fermer();
    } else {
      trouve.Fermer();
      const bool domicile = Prop(element, "BusinessAddressStreet").isEmpty();
      telephoneSociete = Prop(element, domicile ? "HomeTelephoneNumber" : "BusinessTelephoneNumber").left(20);
      if (telephoneSociete.isEmpty()) telephoneSociete = Prop(element, "AssistantTelephoneNumber").left(25);
      const std::optional<qint64> cree = NouvelleSociete(element, cle, domicile, telephoneSociete);
      if (!cree) {
        Logs::LogErreur(QStringLiteral("ImporterOutlook"), 0,
                        QStringLiteral("La société « %1 » n'a pas pu être créée : ").arg(cle) + m_base.DerniereErreur().description);
        return false;
      }
      numSoc = *cree;
      NotesOutlook::ImporterHistoriqueNotes(m_base, Prop(element, "Body"), numSoc);
    }
    const NomsPersonne noms = Noms(element);
    const QVariant existe = m_base
                                .Valeur(QStringLiteral("SELECT 1 FROM Contacts WHERE Nom = ? AND Prenom = ? LIMIT 1"),
                                        {noms.nom, noms.prenom})
                                .valeur;
    if (!existe.isValid() || existe.isNull()) {
      const QString telephone = element.proprietes.contains(QStringLiteral("BusinessTelephoneNumber"))
                                    ? FormaterNumero(Prop(element, "BusinessTelephoneNumber"), 1)
                                    : telephoneSociete;
      const QString email = PremiereAdresse(element, 50);
      const QString titre = Prop(element, "Title");
      if (m_base.Executer(QStringLiteral("INSERT INTO Contacts (NumSoc, Prenom, Nom, Telephone, Mobile, Email, Fonction, Remarques, "
                                         "DtMAJ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {numSoc, noms.prenom, noms.nom, telephone, FormaterNumero(Prop(element, "MobileTelephoneNumber"), 1),
                           email, Prop(element, "JobTitle"), titre.isEmpty() ? QString() : titre + u';',
                           Horloge::MaintenantTexteBase()}))
        m_dernierEmail = email;
    }
    NotesOutlook::ExtraireContactsNotes(m_base, Prop(element, "Body"), numSoc, m_dernierEmail);
    return true;
  }

  std::optional<qint64> NouvelleSociete(const Contact& e, const QString& cle, bool domicile, const QString& telephone) {
    QString free4;
    std::optional<QString> dateClient;
    for (qsizetype j = 0; j < qMin<qsizetype>(6, e.proprietesUtilisateur.size()); ++j) {
      const auto& [nom, valeur] = e.proprietesUtilisateur.at(j);
      free4 += nom + QStringLiteral(" : ") + valeur + kFinLigne;
      if (nom == u"Date Renouvellement") dateClient = Dates::DateSQL(valeur);
    }
    QString adresse1 = Prop(e, domicile ? "HomeAddressStreet" : "BusinessAddressStreet").left(60);
    QVariant adresse2;
    if (!domicile) {
      adresse2 = QString();
      const qsizetype ligne = adresse1.indexOf(kFinLigne);
      if (ligne >= 0) {
        adresse2 = adresse1.mid(ligne + 2).left(50);
        adresse1 = adresse1.left(ligne);
      }
    }
    const QDateTime creation = e.creation.isValid() ? e.creation : Horloge::Maintenant();
    const bool ecrit = m_base.Executer(
        QStringLiteral("INSERT INTO Societes (Free1, Free2, Free3, Free4, DateClient, Remarques, RaisonSociale, Adresse1, Adresse2, "
                       "CP, Ville, Telephone, Pays, Email, Fax, SiteWeb, APE, Effectif, CA, Categorie, Siret, Alerte, MaisonMere, "
                       "NomContact, DateCreation, DtMAJ) VALUES ('', '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, 0, ?, "
                       "'', '', '', ?, ?, ?)"),
        {free4, dateClient ? QVariant(*dateClient) : QVariant(), Prop(e, "Body").left(50), cle, adresse1, adresse2,
         Prop(e, domicile ? "HomeAddressPostalCode" : "BusinessAddressPostalCode"),
         Prop(e, domicile ? "HomeAddressCity" : "BusinessAddressCity").left(25), FormaterNumero(telephone, 1),
         Prop(e, "BusinessAddressCountry"), PremiereAdresse(e, 45), Prop(e, "BusinessFaxNumber").left(20), Prop(e, "WebPage"),
         TraitementChaines::NormaliserTexte(e.categories), Prop(e, "FullName"), Dates::DateSQL(creation.date()),
         Horloge::MaintenantTexteBase()});
    if (!ecrit) return std::nullopt;
    return m_base.DernierNum();
  }

  Base& m_base;
  std::function<void(int)> m_progression;
  QString m_dernierEmail;
};

void Progression(int valeur) {
  Fenetres::Appeler(NomsImport::FormAssistImportSoc::Nom, NomsImport::FormAssistImportSoc::ProgressionContacts, valeur);
}

void EcrireDossier(const QString& texte) {
  const QString nom = QString::fromLatin1(NomsImport::FormAssistImportSoc::Nom);
  if (QWidget* assistant = Fenetres::Instance(nom))
    BoitesEcrans::Ecrire(assistant, QString::fromLatin1(NomsImport::FormAssistImportSoc::DossierContacts), texte);
}

}  // namespace

namespace ImportContactsOutlook {

QString CleSociete(const Contact& element) {
  const QString email = Prop(element, "Email1Address");
  QString societe = Prop(element, "CompanyName");
  if (societe.size() < 3 && !email.isEmpty()) {
    const qsizetype arobase = email.indexOf(u'@');
    const QString domaine = arobase < 0 ? email : email.mid(arobase + 1);
    societe = domaine.size() < 3 ? domaine : domaine.left(domaine.size() - 3);
  }
  QString cle = TraitementChaines::NormaliserTexte(societe).left(50);
  if (cle.isEmpty() && element.proprietes.contains(QStringLiteral("FullName")))
    cle = QString(QStringLiteral("Particulier ") + Prop(element, "FullName")).left(50);
  return cle;
}

void Importer(Base& base, const QList<Contact>& elements, const std::function<void(int)>& progression) {
  Import(base, progression).Executer(elements);
  NettoyerDoublonsEmail(base);
}

void NettoyerDoublonsEmail(Base& base) {
  QStringList adresses;
  {
    Enregistrements e = base.OuvrirEnregistrements(
        QStringLiteral("SELECT Email, count(*) AS n FROM Contacts GROUP BY Email ORDER BY n DESC"));
    for (; e.EstOuvert() && !e.EstFin(); e.Suivant())
      if (!e.Texte(0).isEmpty() && e.Entier(1) > 1) adresses << e.Texte(0);
  }
  // One transaction for every address: one write of the file, not one per address.
  Transaction transaction(base);
  for (const QString& adresse : adresses)
    base.Executer(QStringLiteral("DELETE FROM Contacts WHERE Email = ? AND Fonction = '' AND length(Prenom) < 3 "
                                 "AND Telephone = ''"),
                  {adresse});
  (void)transaction.Valider();
}

}  // namespace ImportContactsOutlook

void ImporterOutlook(const QString& dossier) {
  Outlook::PasserelleOutlook& outlook = Outlook::PasserelleOutlookCourante();
  if (const Outlook::ErreurAutomation erreur = outlook.Ouvrir()) {
    Logs::LogErreur(QStringLiteral("ImporterOutlook"), erreur.numero, erreur.description);
    AfficherMessage(erreur.description, 0);
    return;
  }
  std::optional<Dossier> source;
  if (!dossier.isEmpty()) {
    const Outlook::Resultat<Dossier> defaut = outlook.DossierContacts();
    if (defaut.EstErreur()) Logs::LogErreur(QStringLiteral("ImporterOutlook"), defaut.Erreur().numero, defaut.Erreur().description);
    if (defaut.EstValeur()) source = defaut.Valeur();
  } else {
    const Outlook::Resultat<Dossier> choisi = outlook.ChoisirDossier();
    if (choisi.EstErreur()) {
      // The picker could not open: the box keeps its text.
      Logs::LogErreur(QStringLiteral("ImporterOutlook"), choisi.Erreur().numero, choisi.Erreur().description);
      AfficherMessage(QStringLiteral("Brennix ne parvient pas à ouvrir le sélecteur de dossiers d'Outlook. Veuillez fermer "
                                     "Outlook et cliquer à nouveau"),
                      0);
      return;
    }
    if (choisi.EstValeur()) {
      source = choisi.Valeur();
      EcrireDossier(source->nom);
    }
  }
  if (!source || !source->classeMessages.contains(QStringLiteral("Contact"))) {
    AfficherMessage(QStringLiteral("Le dossier que vous avez sélectionné n'est pas un dossier de Contacts"), 0);
    EcrireDossier(QString());
    return;
  }
  const Outlook::Resultat<QList<Contact>> elements = outlook.ElementsDu(*source);
  if (!elements.EstValeur()) {
    // A folder that could not be read is not an empty folder: nothing is
    // imported and nothing is cleaned, and the user is told why.
    const Outlook::ErreurAutomation erreur =
        elements.EstErreur() ? elements.Erreur() : Outlook::ErreurAutomation{-1, QStringLiteral("le dossier est introuvable."), false};
    Logs::LogErreur(QStringLiteral("ImporterOutlook"), erreur.numero, erreur.description);
    AfficherMessage(QStringLiteral("L'import des contacts est interrompu, rien n'a été importé : ") + erreur.description, 16);
    return;
  }
  {
    const std::shared_ptr<Base> base = OuvrirBase();
    if (!base) return;
    ImportContactsOutlook::Importer(*base, elements.Valeur(), Progression);
  }
  FermerConnexion();
  const QString prospect = QString::fromLatin1(NomsSocietes::FormProspect::Nom);
  if (Fenetres::EstChargee(prospect)) Fenetres::Appeler(prospect, NomsSocietes::FormProspect::InitListe);
  AfficherMessage(QStringLiteral("Traitement terminé"), 0);
}
