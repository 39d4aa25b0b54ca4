/*
 * Copies a contact row into plain fields, then composes from those fields the name and the detail
 * text that a card shows.
 */
#include "companies/ContactCarte.h"

#include "core/Base.h"
#include "core/ModTelephone.h"

#include <QStringList>

QString ContactCarte::NomAffiche() const {
  if (prenom.isEmpty()) return nom;
  if (nom.isEmpty()) return prenom;
  // Both parts are known to be filled here, so the blank never stands at either end.
  return prenom + u' ' + nom;
}

QString ContactCarte::Detail() const {
  QStringList lignes;
  if (!fonction.isEmpty()) lignes << fonction;
  if (!email.isEmpty()) lignes << email;
  // The number is formatted only for display; the field keeps the text read from the row.
  if (!telephone.isEmpty()) lignes << QStringLiteral("Tél : ") + FormaterNumero(telephone, 0);
  if (!mobile.isEmpty()) lignes << QStringLiteral("Mobile : ") + FormaterNumero(mobile, 0);
  // Joining only the filled lines leaves no empty line and no trailing break, and gives an empty
  // text when all four are missing.
  return lignes.join(u'\n');
}

ContactCarte ContactCarte::Lire(const Enregistrements& ligne) {
  ContactCarte contact;
  contact.num = ligne.Entier(QStringLiteral("Num"));
  contact.titre = ligne.Texte(QStringLiteral("Titre"));
  contact.nom = ligne.Texte(QStringLiteral("Nom"));
  contact.prenom = ligne.Texte(QStringLiteral("Prenom"));
  contact.fonction = ligne.Texte(QStringLiteral("Fonction"));
  contact.service = ligne.Texte(QStringLiteral("Service"));
  contact.email = ligne.Texte(QStringLiteral("Email"));
  contact.telephone = ligne.Texte(QStringLiteral("Telephone"));
  contact.mobile = ligne.Texte(QStringLiteral("Mobile"));
  return contact;
}
