# Writes the driver image of our simulated VISU panels: a dated file the download
# preparation splits into the panel's driver area and, with the system files, sends to
# the panel. Its bytes are ours: a head naming it, then a table of numbered lines.
#   cmake -DOUT=<file> -DVERSION=<yy.mm.dd> -P DriverImage.cmake
set(text "VISTREL SIMULATED PANEL DRIVER ${VERSION}\n")
foreach(i RANGE 0 255)
  math(EXPR code "(${i} * 37 + 11) % 256" OUTPUT_FORMAT HEXADECIMAL)
  string(APPEND text "entry ${i} code ${code} panel driver line of the simulated VISU panel\n")
endforeach()
file(WRITE ${OUT} "${text}")
