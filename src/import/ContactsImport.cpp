#include "import/ContactsImport.h"

#include "core/TraitementChaines.h"
#include "import/SocietesImport.h"

#include <functional>

namespace Reprise::ContactsImport {

namespace {

using TraitementChaines::SansBlancs;

const QString kContacts = QStringLiteral("Contacts");
const QString kEmail = QStringLiteral("Email");
const QString kTelephone = QStringLiteral("Telephone");
const QString kRemarques = QStringLiteral("Remarques");

// What a writer does with the fields that have a rule of their own.
struct ReglesContact {
  std::function<void(LigneImport&, const QString& cellule)> emailContact;
  std::function<void(LigneImport&, const QString& cellule)> ligneDirecte;
  std::function<void(LigneImport&, const QString& cellule)> remarques;
};

// The column pass of the three writers: the trimmed cell into the column of
// the same name (a text column only while empty), then the rules by field.
// Gives the civility.
QString PasseColonnes(const ContexteIntegration& contexte, const EnregistrementImport& e, LigneImport& contact,
                      const ReglesContact& regles) {
  QString civilite;
  for (int i = 0; i <= contexte.derniere; ++i) {
    const QString& champ = contexte.Champ(i);
    if (champ.isEmpty() || !e.Existe(i)) continue;
    const QString cellule = e.cellules.at(i);
    if (const QString& colonne = contexte.colonneContact[static_cast<size_t>(i)]; !colonne.isEmpty())
      contact.Ecrire(contexte.contacts, colonne, SansBlancs(cellule), RegleEcriture::Creation);
    if (champ == u"TITRE") civilite = cellule;
    else if (champ == u"EMAIL CONTACT" && regles.emailContact) regles.emailContact(contact, cellule);
    else if (champ == u"LIGNE DIRECTE" && regles.ligneDirecte) regles.ligneDirecte(contact, cellule);
    else if (champ == u"REMARQUES" && regles.remarques) regles.remarques(contact, cellule);
  }
  return civilite;
}

void Definir(const ContexteIntegration& contexte, LigneImport& contact, const QString& colonne, const QString& texte) {
  contact.Ecrire(contexte.contacts, colonne, texte, RegleEcriture::MiseAJour);
}

void AjouterCivilite(LigneImport& contact, const QString& civilite) {
  if (civilite.isEmpty()) return;
  contact.Definir(kRemarques, QString(contact.Texte(kRemarques) + QStringLiteral("\r\n") + LigneCivilite(civilite)));
}

// The contacts the record names: by address and names, or by names alone;
// nothing when the look-up fails. PRENOM alone mapped finds no one.
std::optional<QList<std::pair<qint64, qint64>>> Chercher(const ContexteIntegration& contexte,
                                                         const EnregistrementImport& e) {
  const ColonnesCles& c = contexte.colonnes;
  const ValeursEnregistrement& v = e.v;
  QString sql;
  QVariantList parametres;
  if (c.emailContact >= 0) {
    sql = QStringLiteral("Email = ?");
    parametres << v.emailContact;
    // The address picks the rows (its index); the names only filter them
    // ("+": no index), since a common first name would select thousands.
    if (!v.nom.isEmpty()) {
      sql += QStringLiteral(" AND +Nom = ?");
      parametres << v.nom;
    }
    if (!v.prenom.isEmpty()) {
      sql += QStringLiteral(" AND +Prenom = ?");
      parametres << v.prenom;
    }
  } else if (c.nom >= 0) {
    sql = QStringLiteral("Nom = ?");
    parametres << v.nom;
    if (!v.prenom.isEmpty()) {
      sql += QStringLiteral(" AND +Prenom = ?");
      parametres << v.prenom;
    }
  } else {
    return QList<std::pair<qint64, qint64>>();
  }
  Enregistrements lus =
      contexte.base.OuvrirEnregistrements(QStringLiteral("SELECT Num, NumSoc FROM Contacts WHERE ") + sql +
                                              QStringLiteral(" ORDER BY Num LIMIT 1"),
                                          parametres);
  if (!lus.EstOuvert() || lus.Erreur().EstErreur()) return std::nullopt;
  QList<std::pair<qint64, qint64>> trouves;
  if (!lus.EstFin()) trouves.append({lus.Entier(0), lus.Entier(1)});
  return trouves;
}

void Creer(const ContexteIntegration& contexte, EnregistrementImport& e) {
  bool societeCreee = false;
  if (e.numSoc == -1) {
    SocietesImport::CreerPourContact(contexte, e);
    if (e.echec) return;
    societeCreee = true;
  }
  LigneImport contact = contexte.contactVierge;
  ReglesContact regles;
  regles.emailContact = [&](LigneImport& l, const QString& cellule) { Definir(contexte, l, kEmail, cellule); };
  regles.ligneDirecte = [&](LigneImport& l, const QString& cellule) { Definir(contexte, l, kTelephone, SansBlancs(cellule)); };
  const QString civilite = PasseColonnes(contexte, e, contact, regles);
  if (!civilite.isEmpty()) contact.Definir(kRemarques, LigneCivilite(civilite));
  contact.Definir(QStringLiteral("NumSoc"), e.numSoc);
  contact.Definir(QStringLiteral("DtMAJ"), contexte.maintenant);
  if (!contact.Enregistrer(contexte.base)) {
    e.echec = true;
    return;
  }
  e.issues += societeCreee ? QStringLiteral(" Société créée. Contact créé.") : QStringLiteral(" Contact créé.");
  e.touche = true;
}

void MettreAJour(const ContexteIntegration& contexte, EnregistrementImport& e, qint64 num, qint64 numSoc) {
  std::optional<LigneImport> contact = LigneImport::Lire(contexte.base, kContacts, num);
  if (!contact) {
    e.echec = true;
    return;
  }
  ReglesContact regles;
  regles.emailContact = [&](LigneImport& l, const QString& cellule) { Definir(contexte, l, kEmail, cellule); };
  regles.ligneDirecte = [&](LigneImport& l, const QString& cellule) { Definir(contexte, l, kTelephone, SansBlancs(cellule)); };
  regles.remarques = [&](LigneImport& l, const QString& cellule) {
    Definir(contexte, l, kRemarques, l.Texte(kRemarques) + cellule);
  };
  const QString civilite = PasseColonnes(contexte, e, *contact, regles);
  if (contact->Texte(QStringLiteral("Nom")).isEmpty() && contexte.colonnes.nomContact >= 0)
    Definir(contexte, *contact, QStringLiteral("Nom"), e.Cellule(contexte.colonnes.nomContact));
  AjouterCivilite(*contact, civilite);
  contact->Definir(QStringLiteral("DtMAJ"), contexte.maintenant);
  if (!contact->Enregistrer(contexte.base)) {
    e.echec = true;
    return;
  }
  // A contact found in another company while the record has none: its
  // history goes to the contact's company, never to -1.
  if (e.numSoc == -1) e.numSoc = numSoc;
  e.issues += QStringLiteral(" Contact mise à jour.");
  e.touche = true;
}

}  // namespace

QString LigneCivilite(const QString& civilite) { return TraitementChaines::AbregerTitre(civilite) + u';'; }

bool PremierContact(const ContexteIntegration& contexte, EnregistrementImport& e, const LigneImport& societe) {
  LigneImport contact = contexte.contactVierge;
  const ValeursEnregistrement& v = e.v;
  ReglesContact regles;
  regles.emailContact = [&](LigneImport& l, const QString&) { Definir(contexte, l, kEmail, v.emailContact); };
  regles.ligneDirecte = [&](LigneImport& l, const QString&) { Definir(contexte, l, kTelephone, v.ligneDirecte); };
  regles.remarques = [&](LigneImport& l, const QString& cellule) { Definir(contexte, l, kRemarques, cellule); };
  const QString civilite = PasseColonnes(contexte, e, contact, regles);
  Definir(contexte, contact, QStringLiteral("Nom"), QString(v.nom).remove(u'"'));
  contact.Definir(QStringLiteral("NumSoc"), e.numSoc);
  AjouterCivilite(contact, civilite);
  contact.Definir(QStringLiteral("DtMAJ"), contexte.maintenant);
  if (contact.Texte(kEmail).isEmpty() && !societe.Texte(kEmail).isEmpty()) contact.Definir(kEmail, societe.Texte(kEmail));
  if (contact.Texte(kTelephone).isEmpty() && !societe.Texte(kTelephone).isEmpty())
    contact.Definir(kTelephone, societe.Texte(kTelephone));
  return contact.Enregistrer(contexte.base).has_value();
}

void Traiter(const ContexteIntegration& contexte, EnregistrementImport& e) {
  const ColonnesCles& c = contexte.colonnes;
  if (c.emailContact < 0 && c.nom < 0 && c.prenom < 0) return;
  if (SansBlancs(e.Cellule(c.nom)).isEmpty() && c.emailContact < 0 && c.prenom < 0) return;
  if (SansBlancs(e.Cellule(c.emailContact)).isEmpty() && c.nom < 0 && c.prenom < 0) return;
  const auto trouves = Chercher(contexte, e);
  if (!trouves) {
    e.echec = true;
    return;
  }
  if (trouves->isEmpty() || contexte.autoriserDoublons) Creer(contexte, e);
  else if (contexte.forceMAJ) MettreAJour(contexte, e, trouves->front().first, trouves->front().second);
  else e.issues += QStringLiteral(" Contact ignoré, déjà présent.");
}

}  // namespace Reprise::ContactsImport
