#!/usr/bin/gnuplot -c
# The picture of a trace of idealgas-script (--trace FILE): Boltzmann's H with the value
# it falls to, and the pressure on the walls beside the ideal-gas and Carnahan-Starling
# pressures, both against simulated time: the gas's own clock (gas_time_s), which goes on
# where the measuring begins afresh (a heat, a pump, a piston's start and stop).
#
#   gnuplot -c tools/plot-trace.gp TRACE.csv PICTURE.png [TITLE]
#
# The columns are found by their names in the trace's header row.
if (ARGC < 2) {
  print "usage: gnuplot -c plot-trace.gp TRACE.csv PICTURE.png [TITLE]"
  exit status 2
}
trace = ARG1
picture = ARG2
heading = ARGC >= 3 ? ARG3 : trace

set datafile separator comma
set terminal pngcairo size 760,680 font "DejaVu Sans,10" noenhanced
set output picture
set multiplot layout 2,1 title heading font ",12"
set grid lc rgb "#dddddd"
set key top right box opaque
set xlabel "simulated time (ns)"
ns(c) = column(c) * 1e9

set ylabel "H (ln(s³/m³))"
plot trace using (ns("gas_time_s")):"H" with lines lw 1.5 lc rgb "#1f5fa8" title "H of the speed histogram", \
     ""    using (ns("gas_time_s")):"H_equilibrium" with lines lw 1.5 dt 2 lc rgb "#202020" \
           title "H of Maxwell's distribution at T kinetic"

set ylabel "pressure (kPa)"
kPa(c) = column(c) / 1e3
plot trace using (ns("gas_time_s")):(kPa("p_wall_Pa")) with lines lw 1.5 lc rgb "#1f5fa8" \
           title "on the walls, whole run", \
     ""    using (ns("gas_time_s")):(kPa("p_window_Pa")) with lines lw 1 lc rgb "#e08020" \
           title "on the walls, last 100 000 events", \
     ""    using (ns("gas_time_s")):(kPa("p_ideal_Pa")) with lines lw 1.5 dt 2 lc rgb "#202020" \
           title "ideal gas, n k T", \
     ""    using (ns("gas_time_s")):(kPa("p_cs_Pa")) with lines lw 1.5 dt 3 lc rgb "#c03020" \
           title "hard spheres, Carnahan-Starling"
unset multiplot
