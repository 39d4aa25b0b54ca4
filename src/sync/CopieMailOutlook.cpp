/*
 * Reads and writes mail messages as raw MIME bytes through GMime. LireDestinataires parses a
 * message and returns its recipients, its identifier and the types of its named parts; Construire
 * goes the other way, from separate fields to a complete message. Both start GMime first, and both
 * hold the objects they create in Possede, which drops one reference at the end of its scope.
 * Objects that GMime only lends, such as a message's address lists, stay in plain pointers and
 * must not be released.
 */
#include "sync/CopieMailOutlook.h"

#include <gmime/gmime.h>

#include <memory>
#include <mutex>

namespace CopieMailOutlook {
namespace {

void InitialiserGMime() {
  // GMime must be started before its first use; call_once makes that happen a single time even
  // when several threads arrive together.
  static std::once_flag fait;
  std::call_once(fait, [] { g_mime_init(); });
}

// Gives back one reference instead of deleting, as GMime objects are counted; an object that
// something else still holds lives on.
struct LibererObjet {
  void operator()(gpointer objet) const {
    if (objet) g_object_unref(objet);
  }
};
template <class T>
using Possede = std::unique_ptr<T, LibererObjet>;

QByteArray Utf8(const QString& texte) { return texte.toUtf8(); }

QString Liste(GMimeMessage* message, GMimeAddressType genre) {
  // The list belongs to the message and is not released here, while the string made from it is
  // ours and goes back through g_free.
  InternetAddressList* liste = g_mime_message_get_addresses(message, genre);
  if (!liste || internet_address_list_length(liste) == 0) return {};
  char* texte = internet_address_list_to_string(liste, nullptr, FALSE);
  const QString resultat = QString::fromUtf8(texte);
  g_free(texte);
  return resultat;
}

void AjouterListe(GMimeMessage* message, GMimeAddressType genre, const QString& texte) {
  if (texte.trimmed().isEmpty()) return;
  // The parsed list is temporary: append adds its addresses to the message's own list, which keeps
  // them after this one is released. A text that cannot be parsed adds nothing.
  Possede<InternetAddressList> lue(internet_address_list_parse(nullptr, Utf8(texte).constData()));
  if (lue) internet_address_list_append(g_mime_message_get_addresses(message, genre), lue.get());
}

// The caller receives the new part's only reference and must own it, as Construire does with
// Possede.
GMimeObject* PartieTexte(const char* sousType, const QString& texte) {
  GMimeTextPart* partie = g_mime_text_part_new_with_subtype(sousType);
  g_mime_text_part_set_text(partie, Utf8(texte).constData());
  return GMIME_OBJECT(partie);
}

GMimeObject* PartieJointe(const PieceJointe& piece) {
  const QString nom = piece.nom;
  const QByteArray& octets = piece.octets;
  const qsizetype barre = piece.type.indexOf(u'/');
  // Both sides of the slash must be present: "image/png" has it at 5 of 9 characters and is split,
  // while "png", "/png" and "image/" fall back to application/octet-stream.
  const bool typee = barre > 0 && barre < piece.type.size() - 1;
  GMimePart* partie = typee ? g_mime_part_new_with_type(piece.type.left(barre).toLatin1().constData(),
                                                        piece.type.mid(barre + 1).toLatin1().constData())
                            : g_mime_part_new_with_type("application", "octet-stream");
  Possede<GMimeStream> flux(g_mime_stream_mem_new_with_buffer(octets.constData(), size_t(octets.size())));
  // The wrapper's encoding describes the bytes as supplied, which are raw; base64 below is the
  // encoding used when the part is written out. The part and the wrapper keep their own
  // references, so both local owners may go.
  Possede<GMimeDataWrapper> contenu(g_mime_data_wrapper_new_with_stream(flux.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(partie, contenu.get());
  g_mime_part_set_content_encoding(partie, GMIME_CONTENT_ENCODING_BASE64);
  g_mime_object_set_disposition(GMIME_OBJECT(partie), "attachment");
  g_mime_part_set_filename(partie, Utf8(nom).constData());
  return GMIME_OBJECT(partie);
}

}  // namespace

Destinataires LireDestinataires(const QByteArray& brut) {
  InitialiserGMime();
  Possede<GMimeStream> flux(g_mime_stream_mem_new_with_buffer(brut.constData(), size_t(brut.size())));
  Possede<GMimeParser> analyseur(g_mime_parser_new_with_stream(flux.get()));
  Possede<GMimeMessage> message(g_mime_parser_construct_message(analyseur.get(), nullptr));
  // Bytes that yield no message give empty recipients rather than an error.
  if (!message) return {};
  Destinataires d{Liste(message.get(), GMIME_ADDRESS_TYPE_TO), Liste(message.get(), GMIME_ADDRESS_TYPE_CC),
                  Liste(message.get(), GMIME_ADDRESS_TYPE_BCC), {}, {}};
  if (const char* id = g_mime_message_get_message_id(message.get())) d.messageId = QString::fromUtf8(id);
  GMimePartIter* parcours = g_mime_part_iter_new(GMIME_OBJECT(message.get()));
  if (parcours) {
    do {
      GMimeObject* courant = g_mime_part_iter_get_current(parcours);
      // In a do-while, continue jumps to the condition, so the iterator still advances past a
      // skipped object.
      if (!courant || !GMIME_IS_PART(courant)) continue;
      const char* nom = g_mime_part_get_filename(GMIME_PART(courant));
      GMimeContentType* type = g_mime_object_get_content_type(courant);
      // Only parts with a file name are recorded, so ordinary text bodies are left out. The name
      // is the key and the type is stored in lower case: "Application/PDF" becomes
      // "application/pdf".
      if (!nom || !type) continue;
      char* texte = g_mime_content_type_get_mime_type(type);
      if (texte) d.typesPieces.insert(QString::fromUtf8(nom), QString::fromUtf8(texte).toLower());
      g_free(texte);
    } while (g_mime_part_iter_next(parcours));
    g_mime_part_iter_free(parcours);
  }
  return d;
}

QByteArray Construire(const Champs& champs) {
  InitialiserGMime();
  Possede<GMimeMessage> message(g_mime_message_new(TRUE));
  if (!champs.messageId.isEmpty()) g_mime_message_set_message_id(message.get(), Utf8(champs.messageId).constData());
  g_mime_message_set_subject(message.get(), Utf8(champs.sujet).constData(), "utf-8");
  AjouterListe(message.get(), GMIME_ADDRESS_TYPE_BCC, champs.cci);
  AjouterListe(message.get(), GMIME_ADDRESS_TYPE_CC, champs.cc);
  // Either the address or the name is enough for a sender; a missing name is passed as null rather
  // than as an empty string.
  if (!champs.adresseExpediteur.isEmpty() || !champs.nomExpediteur.isEmpty())
    g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_FROM,
                               champs.nomExpediteur.isEmpty() ? nullptr : Utf8(champs.nomExpediteur).constData(),
                               Utf8(champs.adresseExpediteur).constData());
  // An invalid date sets no date at all. A valid one is expressed in the local time zone, and our
  // reference is dropped once the message has it.
  if (champs.date.isValid()) {
    GDateTime* date = g_date_time_new_from_unix_local(champs.date.toSecsSinceEpoch());
    g_mime_message_set_date(message.get(), date);
    g_date_time_unref(date);
  }
  AjouterListe(message.get(), GMIME_ADDRESS_TYPE_TO, champs.a);

  Possede<GMimeObject> corps;
  if (!champs.html.isEmpty()) {
    // The plain version must come before the HTML one: readers take the last alternative they can
    // show. It is added even when champs.texte is empty.
    GMimeMultipart* alternative = g_mime_multipart_new_with_subtype("alternative");
    Possede<GMimeObject> texte(PartieTexte("plain", champs.texte));
    Possede<GMimeObject> html(PartieTexte("html", champs.html));
    // Adding takes a reference of the multipart's own, so the local owners can release theirs at
    // the end of the block.
    g_mime_multipart_add(alternative, texte.get());
    g_mime_multipart_add(alternative, html.get());
    corps.reset(GMIME_OBJECT(alternative));
  } else {
    corps.reset(PartieTexte("plain", champs.texte));
  }
  if (!champs.piecesJointes.isEmpty()) {
    // With attachments, the body built so far becomes the first child of a mixed container,
    // followed by the pieces in list order. The reset below may drop our reference to that body
    // because the container now holds it.
    GMimeMultipart* mixte = g_mime_multipart_new_with_subtype("mixed");
    g_mime_multipart_add(mixte, corps.get());
    for (const PieceJointe& pj : champs.piecesJointes) {
      Possede<GMimeObject> piece(PartieJointe(pj));
      g_mime_multipart_add(mixte, piece.get());
    }
    corps.reset(GMIME_OBJECT(mixte));
  }
  g_mime_message_set_mime_part(message.get(), corps.get());

  Possede<GMimeStream> sortie(g_mime_stream_mem_new());
  GMimeFormatOptions* format = g_mime_format_options_new();
  // Lines end in CRLF, the form Internet messages use, whatever the platform.
  g_mime_format_options_set_newline_format(format, GMIME_NEWLINE_FORMAT_DOS);
  g_mime_object_write_to_stream(GMIME_OBJECT(message.get()), format, sortie.get());
  g_mime_format_options_free(format);
  // The byte array still belongs to the stream, so it is copied into the result before sortie is
  // released on return.
  GByteArray* octets = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(sortie.get()));
  return QByteArray(reinterpret_cast<const char*>(octets->data), qsizetype(octets->len));
}

}  // namespace CopieMailOutlook
