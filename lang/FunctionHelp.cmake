# cmake -DFUNCTIONS=<folder of *.fct> -DOUT_GB=<html> -DOUT_D=<html> -DOUT_HM=<hm> -P FunctionHelp.cmake
# The help of the page functions, made from their definition files: one topic per
# function, under the function's number (decimal of the file's hex "Number"), in English
# and German, so that the function page's help finds every function that is installed.
cmake_policy(SET CMP0054 NEW)
file(GLOB files "${FUNCTIONS}/*.fct" "${FUNCTIONS}/*.FCT")
list(SORT files)

function(escape_html in out)
  string(REPLACE "&" "&amp;" s "${in}")
  string(REPLACE "<" "&lt;" s "${s}")
  string(REPLACE ">" "&gt;" s "${s}")
  set(${out} "${s}" PARENT_SCOPE)
endfunction()

set(gb "")
set(d "")
set(hm "// Help ids of the page functions (decimal): the function's number.\n")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines ENCODING UTF-8)
  set(section "")
  set(number "")
  set(name_gb "")
  set(name_d "")
  set(desc_gb "")
  set(desc_d "")
  set(params_gb "")
  set(params_d "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "^\\[(.*)\\]$")
      set(section "${CMAKE_MATCH_1}")
      continue()
    endif()
    if(section STREQUAL "Function")
      if(line MATCHES "^Number=([0-9A-Fa-f]+)$")
        set(number "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^GB=(.*)$")
        set(name_gb "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^D=(.*)$")
        set(name_d "${CMAKE_MATCH_1}")
      endif()
    elseif(section STREQUAL "DescriptionGB")
      string(APPEND desc_gb " ${line}")
    elseif(section STREQUAL "DescriptionD")
      string(APPEND desc_d " ${line}")
    elseif(section MATCHES "^Parameter[0-9]+$")
      if(line MATCHES "^GB=(.*)$")
        list(APPEND params_gb "${CMAKE_MATCH_1}")
      elseif(line MATCHES "^D=(.*)$")
        list(APPEND params_d "${CMAKE_MATCH_1}")
      endif()
    endif()
  endforeach()
  if(number STREQUAL "")
    continue()
  endif()
  math(EXPR id "0x${number}")
  get_filename_component(base "${file}" NAME_WE)
  string(APPEND hm "#define HIDF_${base} ${id}\n")
  foreach(lang gb d)
    escape_html("${name_${lang}}" name)
    string(STRIP "${desc_${lang}}" desc)
    escape_html("${desc}" desc)
    string(REPLACE ";" ", " params "${params_${lang}}")
    escape_html("${params}" params)
    string(APPEND ${lang} "<h2><a name=\"${id}\"></a>${name}</h2>\n<p>${desc}</p>\n")
    if(NOT params STREQUAL "")
      if(lang STREQUAL "gb")
        string(APPEND ${lang} "<p>Parameters: ${params}.</p>\n")
      else()
        string(APPEND ${lang} "<p>Parameter: ${params}.</p>\n")
      endif()
    endif()
  endforeach()
endforeach()

file(WRITE "${OUT_GB}" "<html>\n<head><meta charset=\"utf-8\"><title>Page functions</title></head>\n<body>\n"
  "<h1>Page functions</h1>\n"
  "<p>A function runs on the panel when its event happens: a key or touch field pressed, a page opened, left "
  "or refreshed, a value entered. Functions are added on the <b>Functions</b> page of a sheet (pages, fields, "
  "keys, touch fields): choose a function from the offered list, press <b>Add</b>, fill in its parameters and "
  "pick the events it runs on with <b>Events</b>. Press <b>F1</b> on a function, or choose Help from its "
  "right-click menu, to come to its description here.</p>\n"
  "${gb}<p><a href=\"Index.html\">Back to the index</a></p>\n</body>\n</html>\n")
file(WRITE "${OUT_D}" "<html>\n<head><meta charset=\"utf-8\"><title>Bildfunktionen</title></head>\n<body>\n"
  "<h1>Bildfunktionen</h1>\n"
  "<p>Eine Funktion läuft auf dem Bediengerät, wenn ihr Ereignis eintritt: eine Taste oder ein Touchfeld wird "
  "gedrückt, ein Bild geöffnet, verlassen oder aufgefrischt, ein Wert eingegeben. Funktionen werden auf der "
  "Seite <b>Funktionen</b> eines Blattes hinzugefügt (Bilder, Felder, Tasten, Touchfelder): wählen Sie eine "
  "Funktion aus der angebotenen Liste, drücken Sie <b>Hinzufügen</b>, füllen Sie ihre Parameter aus und wählen "
  "Sie mit <b>Ereignisse</b>, bei welchen Ereignissen sie läuft. <b>F1</b> auf einer Funktion, oder Hilfe in "
  "ihrem Kontextmenü, führt zu ihrer Beschreibung hier.</p>\n"
  "${d}<p><a href=\"Index.html\">Zurück zum Index</a></p>\n</body>\n</html>\n")
file(WRITE "${OUT_HM}" "${hm}")
